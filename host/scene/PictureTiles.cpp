#include "PictureTiles.h"

#include "stages/CameraSetup.h"
#include "stages/ExitCodes.h"
#include "tilestages/TileReading.h"

#include "tiles/DrawnNothing.h"
#include "tiles/Selection.h"

namespace vexascene {

void RequireStyledTilesDrawn(const std::vector<viewer::FeatureStyle>& styles, const std::set<std::string>& layers)
{
    for (const viewer::FeatureStyle& s : styles)
        if (!s.tile.empty() && !layers.count(s.tile))
            throw viewer::ViewerError(viewer::kExitUsage,
                                      "no tile \"" + s.tile + "\" is drawn (--list shows the tiles)");
}

void ReadPictureTiles(ReadContent& read, const viewer::Options& options, viewer::Notes& notes)
{
    const tiles::Tileset& tileset = *read.tileset;
    // A tile's glTF may name files anywhere inside the tileset's folder.
    const std::unique_ptr<gltf::ReadingBoundary> within = tileset.source->Boundary();
    // Chosen from the tileset's own coordinates: the engine's camera, in
    // single precision, would blur the selection of a tileset far from the origin.
    const tiles::View view =
        tiles::FittedViewOf(tileset, options.width, options.height, viewer::ViewRequestOf(options));
    const std::vector<tiles::Selected> selected = tiles::SelectTiles(tileset, view, options.maxScreenSpaceError);
    std::set<std::string> layers;
    for (const tiles::Selected& s : selected)
        layers.insert(s.tile->content);
    RequireStyledTilesDrawn(options.featureStyles, layers);
    read.models = tileview::ReadSelectedTiles(tileset, selected, options, *read.budget, notes);
    // The content drawn may fill a small part of its volume: the volume is
    // framed only when there is none.
    read.emptyOutline = tiles::RootVolumeOutline(tileset);
    read.whyNothingIsDrawn = tiles::WhyTilesetDrawsNothing(tileset, selected.size());
    read.tiles = selected.size();
    read.tileLayers = std::move(layers);
    read.contentToScene = tiles::ViewerFrameOf(tileset);
}

} // namespace vexascene
