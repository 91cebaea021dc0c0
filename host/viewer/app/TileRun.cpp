/*
 * Sends a tileset or a single tile down one of two ways. Without a window both go straight to
 * RenderPicture. With one, the source is opened and the styles are checked here, and a reader
 * callback is handed to RenderScene, which runs it on another thread. The budget, source and
 * selection live in the calling function, and the callback uses them by reference until
 * RenderScene has joined its thread.
 */
#include "TileRun.h"

#include "Render.h"
#include "ScenePicture.h"

#include "stages/CameraSetup.h"
#include "stages/ExitCodes.h"
#include "tilestages/TileInputs.h"
#include "tilestages/TileReading.h"

#include "gltf/LoadError.h"
#include "gltf/Resources.h"
#include "gltf/Transforms.h"
#include "tiles/DrawnNothing.h"
#include "tiles/Gzip.h"
#include "tiles/Selection.h"
#include "tiles/TileContent.h"
#include "tiles/ContentSource.h"
#include "tiles/Tileset.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace tileview {

namespace {

tiles::SourceSettings SourceSettingsOf(const viewer::Options& options)
{
    tiles::SourceSettings settings;
    settings.cacheFolder = options.cache;
    settings.transferTimeoutSeconds = options.httpTimeout;
    settings.transferTimeoutName = options.httpTimeoutName;
    settings.caFile = options.caFile;
    return settings;
}

tiles::TileContent ReadTileFile(const std::string& location, const tiles::OpenedSource& opened, const std::string& name,
                                gltf::ReadBudget& budget)
{
    // Fetching and decoding charge the same budget, so together they stay within the one limit.
    const tiles::Bytes bytes = tiles::ReadTopOf(location, opened, name, &budget);
    return tiles::ReadTile(tiles::ByteView(bytes), name, &budget);
}

// Before anything is loaded: a style that names a tile must name one that is drawn.
void RequireStyledTilesExist(const viewer::Options& options, const std::set<std::string>& layers)
{
    // A style with an empty tile name is tied to no tile and passes. Any other must match a drawn
    // tile's content name exactly, or the run ends as a usage error before the engine starts.
    for (const viewer::FeatureStyle& s : options.featureStyles)
        if (!s.tile.empty() && !layers.count(s.tile))
            throw viewer::ViewerError(viewer::kExitUsage,
                                      "no tile \"" + s.tile + "\" is drawn (--list shows the tiles)");
}

int RunTileset(const viewer::Options& options, viewer::Notes& notes, viewer::Timings::Clock::time_point runStart)
{
    if (!options.window)
        return viewer::RenderPicture(options, notes, runStart);
    // One budget for the tileset's own files, its tiles and the later build, so options.maxBytes
    // bounds the whole run.
    gltf::ReadBudget budget(options.maxBytes);
    const tiles::Tileset tileset = tiles::ReadTileset(options.input, &budget, SourceSettingsOf(options));
    // A tile's glTF may name files anywhere inside the tileset's folder.
    const std::unique_ptr<gltf::ReadingBoundary> within = tileset.source->Boundary();
    const tiles::View view = tiles::FittedViewOf(tileset, options.width, options.height, viewer::ViewRequestOf(options));
    // Tiles are chosen once, for the starting view at the given width and height; moving the
    // window's camera later does not change this selection.
    const std::vector<tiles::Selected> selected = tiles::SelectTiles(tileset, view, options.maxScreenSpaceError);
    // Layers are named by a tile's content, so tiles sharing the same content fall together as one
    // name in the set.
    std::set<std::string> layers;
    for (const tiles::Selected& s : selected)
        layers.insert(s.tile->content);
    RequireStyledTilesExist(options, layers);
    // Captures by reference, which holds because RenderScene does not return while the reading
    // thread still runs.
    const viewer::SceneReader read = [&] {
        // The boundary holds on the thread that reads.
        const std::unique_ptr<gltf::ReadingBoundary> readingWithin = tileset.source->Boundary();
        viewer::Scene scene;
        scene.models = ReadSelectedTiles(tileset, selected, options, budget, notes);
        // The content drawn may fill a small part of its volume: the volume
        // is framed only when there is none.
        scene.emptyOutline = tiles::RootVolumeOutline(tileset);
        // Given the number selected, the text can depend on whether any tile was chosen.
        // RenderScene reports it only when no entity was placed.
        scene.whyNothingIsDrawn = tiles::WhyTilesetDrawsNothing(tileset, selected.size());
        scene.tiles = selected.size();
        return scene;
    };
    return viewer::RenderScene(options, notes, budget, read, runStart);
}

int RunSingleTile(const viewer::Options& options, viewer::Notes& notes, viewer::Timings::Clock::time_point runStart)
{
    if (!options.window)
        return viewer::RenderPicture(options, notes, runStart);
    // Opened outside the callback, so a source that cannot be opened fails before the engine is
    // started.
    const tiles::OpenedSource opened = tiles::OpenContentSource(options.input, SourceSettingsOf(options));
    const std::string name = tiles::FileNameOf(options.input);
    gltf::ReadBudget budget(options.maxBytes);
    // The file's own name is the only layer, so a style may name this tile or none.
    RequireStyledTilesExist(options, {name});
    const viewer::SceneReader read = [&] {
        // Made inside the callback to be in force on the reading thread, and held in a variable so
        // that it lasts until the scene is returned.
        const std::unique_ptr<gltf::ReadingBoundary> within = opened.source->Boundary();
        const tiles::TileContent content = ReadTileFile(options.input, opened, name, budget);
        viewer::Scene scene;
        scene.models = SingleTileModels(content, name, opened.source, options, budget);
        scene.whyNothingIsDrawn = tiles::WhyTileDrawsNothing();
        scene.tiles = 1;
        return scene;
    };
    return viewer::RenderScene(options, notes, budget, read, runStart);
}

} // namespace

int RunTiles(const viewer::Options& options, viewer::Notes& notes, viewer::Timings::Clock::time_point runStart)
{
    // The path alone decides; the input has not been opened at this point.
    return IsTilesetPath(options.input) ? RunTileset(options, notes, runStart)
                                        : RunSingleTile(options, notes, runStart);
}

} // namespace tileview
