/*
 * Turns tile content into scene models through one TileBuilder per call. For a tileset, the
 * requests go to a ReadAhead in the order of the selection, and the loop takes each answer,
 * decodes it and adds it with its place. A tile alone comes already decoded and goes straight to
 * the builder. The caller's budget is passed to reading, decoding and building alike, so the tiles
 * of a call draw on the same allowance.
 */
#include "TileReading.h"

#include "TileBuilder.h"
#include "TilePlacing.h"

#include "gltf/LoadError.h"
#include "gltf/Transforms.h"
#include "tiles/FolderSource.h"
#include "tiles/ReadAhead.h"

#include <optional>

namespace tileview {

namespace {

// Tiles on a web server are asked for this many at once; from a folder
// they are read one by one.
constexpr size_t kTransfersInFlight = 8;

// A tile whose content is not there is left out; the rest of the tileset is drawn.
std::optional<tiles::Bytes> ReadPresentContent(tiles::ReadAhead& ahead, gltf::ReadBudget& budget, viewer::Notes& notes)
{
    try {
        return ahead.Next(budget);
    } catch (const gltf::LoadError& e) {
        // Only NotFound is swallowed; any other load error passes on and ends the whole call, with
        // no models returned.
        if (e.Kind() != gltf::LoadErrorKind::NotFound)
            throw;
        notes.Say(std::string("note: ") + e.what() + "; the tile is left out");
        return std::nullopt;
    }
}

} // namespace

std::deque<viewer::SceneModel> ReadSelectedTiles(const tiles::Tileset& tileset,
                                                 const std::vector<tiles::Selected>& selected,
                                                 const viewer::Options& options, gltf::ReadBudget& budget,
                                                 viewer::Notes& notes)
{
    TileBuilder builder(options, budget);
    std::vector<tiles::ReadAhead::Request> requests;
    // Next() is not told which tile is wanted, so answers are matched by position: this loop and
    // the one below must walk `selected` in the same order, with one Next() for each request.
    for (const tiles::Selected& s : selected)
        requests.push_back({s.tile->content, "content of tile " + s.tile->id});
    tiles::ReadAhead ahead(*tileset.source, tileset.file, std::move(requests),
                           tiles::IsWebLocation(tileset.file) ? kTransfersInFlight : 0);
    size_t done = 0;
    for (const tiles::Selected& s : selected) {
        // Counted before the read, so tiles left out count too and the progress still ends at
        // selected.size().
        notes.Progress("loading tiles", ++done, selected.size());
        const std::optional<tiles::Bytes> bytes = ReadPresentContent(ahead, budget, notes);
        if (!bytes)
            continue;
        builder.Add(ReadTilesetContent(tileset, tiles::ByteView(*bytes), s.tile->content, budget),
                    PlaceOf(tileset, *s.tile));
    }
    return std::move(builder.Models());
}

std::deque<viewer::SceneModel> SingleTileModels(const tiles::TileContent& content, const std::string& name,
                                                const std::string& folder, const viewer::Options& options,
                                                gltf::ReadBudget& budget)
{
    return SingleTileModels(content, name, std::make_shared<tiles::FolderSource>(folder), options, budget);
}

std::deque<viewer::SceneModel> SingleTileModels(const tiles::TileContent& content, const std::string& name,
                                                std::shared_ptr<const tiles::ContentSource> source,
                                                const viewer::Options& options, gltf::ReadBudget& budget)
{
    TileBuilder builder(options, budget);
    TilePlace place;
    place.layer = name;
    // Folder() is read before the next line moves `source` away and leaves the pointer empty.
    place.rootFolder = source->Folder();
    place.source = std::move(source);
    place.toViewer = SingleTileFrame(content);
    builder.Add(content, place);
    return std::move(builder.Models());
}

} // namespace tileview
