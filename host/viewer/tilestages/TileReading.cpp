#include "TileReading.h"

#include "TileBuilder.h"
#include "TilePlacing.h"

#include "gltf/LoadError.h"
#include "gltf/Transforms.h"
#include "tiles/FolderSource.h"

#include <optional>

namespace tileview {

namespace {

// A tile whose content is not there is left out; the rest of the tileset is drawn.
std::optional<tiles::Bytes> ReadPresentContent(const tiles::Tileset& tileset, const tiles::Tile& tile,
                                               gltf::ReadBudget& budget, viewer::Notes& notes)
{
    try {
        return tiles::ReadTilesetFile(tileset, tile.content, "content of tile " + tile.id, &budget);
    } catch (const gltf::LoadError& e) {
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
    size_t done = 0;
    for (const tiles::Selected& s : selected) {
        notes.Progress("loading tiles", ++done, selected.size());
        const std::optional<tiles::Bytes> bytes = ReadPresentContent(tileset, *s.tile, budget, notes);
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
    place.rootFolder = source->Folder();
    place.source = std::move(source);
    place.toViewer = SingleTileFrame(content);
    builder.Add(content, place);
    return std::move(builder.Models());
}

} // namespace tileview
