#include "TileReading.h"

#include "TileBuilder.h"
#include "TilePlacing.h"

#include "gltf/Transforms.h"

namespace tileview {


std::deque<viewer::SceneModel> ReadSelectedTiles(const tiles::Tileset& tileset,
                                                 const std::vector<tiles::Selected>& selected,
                                                 const viewer::Options& options, gltf::ReadBudget& budget,
                                                 viewer::Notes& notes)
{
    TileBuilder builder(options, budget);
    size_t done = 0;
    for (const tiles::Selected& s : selected) {
        notes.Progress("loading tiles", ++done, selected.size());
        const tiles::Bytes bytes =
            tiles::ReadTilesetFile(tileset, s.tile->content, "content of tile " + s.tile->id, &budget);
        builder.Add(ReadTilesetContent(tileset, tiles::ByteView(bytes), s.tile->content, budget),
                    PlaceOf(tileset, *s.tile));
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
