#include "TileReading.h"

#include "TileBuilder.h"
#include "TileKind.h"

#include "gltf/Transforms.h"

namespace tileview {

namespace {

std::string FolderPart(const std::string& relative)
{
    const size_t slash = relative.rfind('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

// Tilesets of 3D Tiles 1.1 have glTF files for tiles.
tiles::TileContent ReadContent(const tiles::Tileset& tileset, tiles::ByteView bytes, const std::string& name,
                               gltf::ReadBudget& budget)
{
    return tileset.version == "1.1" ? tiles::ReadTileOrGltf(bytes, name, &budget) : tiles::ReadTile(bytes, name, &budget);
}

// The frame of a single tile: its RTC centre, if any, is the origin.
gltf::Matrix SingleTileFrame(const tiles::TileContent& tile)
{
    const tiles::Vec3 c = KindOf(tile)->Centre().value_or(tiles::Vec3{0, 0, 0});
    return gltf::Multiply(tiles::kZUpToYUp, gltf::Translation(-c[0], -c[1], -c[2]));
}

} // namespace

std::deque<viewer::SceneModel> ReadSelectedTiles(const tiles::Tileset& tileset,
                                                 const std::vector<tiles::Selected>& selected,
                                                 const viewer::Options& options, gltf::ReadBudget& budget,
                                                 viewer::Notes& notes)
{
    const gltf::Matrix frame = tiles::ViewerFrameOf(tileset);
    TileBuilder builder(options, budget);
    size_t done = 0;
    for (const tiles::Selected& s : selected) {
        notes.Progress("loading tiles", ++done, selected.size());
        const tiles::Bytes bytes =
            tiles::ReadTilesetFile(tileset, s.tile->content, "content of tile " + s.tile->id, &budget);
        TilePlace place;
        place.layer = s.tile->content;
        place.rootFolder = tileset.folder;
        place.tileFolder = FolderPart(s.tile->content);
        place.toViewer = gltf::Multiply(frame, s.tile->world);
        place.geometricError = s.tile->geometricError;
        builder.Add(ReadContent(tileset, tiles::ByteView(bytes), s.tile->content, budget), place);
    }
    return std::move(builder.Models());
}

std::deque<viewer::SceneModel> SingleTileModels(const tiles::TileContent& content, const std::string& name,
                                                const std::string& folder, const viewer::Options& options,
                                                gltf::ReadBudget& budget)
{
    TileBuilder builder(options, budget);
    TilePlace place;
    place.layer = name;
    place.rootFolder = folder;
    place.toViewer = SingleTileFrame(content);
    builder.Add(content, place);
    return std::move(builder.Models());
}

} // namespace tileview
