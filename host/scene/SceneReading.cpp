/*
 * Reads the input into a ReadContent by one of three ways: a tileset's tree, a single tile, or a
 * file loaded as one model. ReadSceneContent picks the way from the input's path, and each way
 * makes one byte budget that its readings share. A tileset's models are filled here only for a
 * picture; otherwise just its tree is returned.
 */
#include "SceneReading.h"

#include "PictureTiles.h"

#include "stages/ModelFile.h"
#include "tilestages/TileInputs.h"
#include "tilestages/TilePlacing.h"
#include "tilestages/TileReading.h"

#include "tiles/ContentSource.h"
#include "tiles/DrawnNothing.h"
#include "tiles/Tileset.h"
#include "tiles/TileContent.h"

#include <filesystem>

namespace vexascene {

namespace {

void SayWhatWasRead(const std::deque<viewer::SceneModel>& models, viewer::Notes& notes)
{
    for (const viewer::SceneModel& m : models) {
        for (const std::string& reading : m.model.lenient)
            notes.Say("read leniently: " + reading);
        for (const std::string& what : m.model.unsupported)
            notes.Unsupported(what);
    }
}

ReadContent ReadFile(const std::string& name, const viewer::Options& options, viewer::Notes& notes)
{
    ReadContent read;
    // Held by pointer, so the budget keeps its address when `read` is moved to the caller while
    // the models' readers go on charging it.
    read.budget = std::make_unique<gltf::ReadBudget>(options.maxBytes);
    // With no name given, an input of models/chair.glb yields the name chair.
    const std::string stem = name.empty() ? std::filesystem::path(options.input).stem().string() : name;
    read.models.emplace_back(viewer::LoadModelFile(options, notes, *read.budget), stem);
    return read;
}

ReadContent ReadSingleTile(const std::string& name, const viewer::Options& options, bool picture)
{
    const tiles::OpenedSource opened = tiles::OpenContentSource(options.input, SourceSettingsOf(options));
    const std::string file = tiles::FileNameOf(options.input);
    const std::string layer = name.empty() ? file : name;
    // There is only this one layer to draw, so a picture's style for any other tile throws here,
    // before the content is read. Outside a picture such a style is not checked here.
    if (picture)
        RequireStyledTilesDrawn(options.featureStyles, {layer});
    ReadContent read;
    read.budget = std::make_unique<gltf::ReadBudget>(options.maxBytes);
    // The files the tile's glTF names are read from where the tile lies.
    const std::unique_ptr<gltf::ReadingBoundary> within = opened.source->Boundary();
    const tiles::Bytes bytes = tiles::ReadTopOf(options.input, opened, file, read.budget.get());
    const tiles::TileContent content = tiles::ReadTile(tiles::ByteView(bytes), file, read.budget.get());
    read.models = tileview::SingleTileModels(content, layer, opened.source, options, *read.budget);
    read.tiles = 1;
    read.tileLayers = {layer};
    read.contentToScene = tileview::SingleTileFrame(content);
    read.whyNothingIsDrawn = tiles::WhyTileDrawsNothing();
    return read;
}

ReadContent ReadTilesetTree(const viewer::Options& options)
{
    ReadContent read;
    read.budget = std::make_unique<gltf::ReadBudget>(options.maxBytes);
    read.tileset = tiles::ReadTileset(options.input, read.budget.get(), SourceSettingsOf(options));
    return read;
}

} // namespace

tiles::SourceSettings SourceSettingsOf(const viewer::Options& options)
{
    tiles::SourceSettings settings;
    settings.cacheFolder = options.cache;
    settings.transferTimeoutSeconds = options.httpTimeout;
    settings.transferTimeoutName = options.httpTimeoutName;
    settings.caFile = options.caFile;
    return settings;
}

ReadContent ReadSceneContent(const std::string& name, const viewer::Options& options, bool picture,
                             viewer::Notes& notes)
{
    ReadContent read;
    if (tileview::IsTilesetPath(options.input)) {
        read = ReadTilesetTree(options);
        // No tile has been read yet, so there are no models and nothing to note about them.
        if (!picture)
            return read;
        // Set after the assignment above, which replaces the whole of `read`. ReadPictureTiles
        // dereferences the tileset and the budget, so the tree must be read first.
        read.picture = true;
        ReadPictureTiles(read, options, notes);
    } else {
        read = tileview::IsTileInput(options.input) ? ReadSingleTile(name, options, picture)
                                                    : ReadFile(name, options, notes);
    }
    SayWhatWasRead(read.models, notes);
    return read;
}

} // namespace vexascene
