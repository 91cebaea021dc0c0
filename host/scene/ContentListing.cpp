/*
 * Turns an input into listing text along one of three paths, chosen from the input's path:
 * tileset, single tile, or otherwise a model file. Each path starts a read budget of its own from
 * the options' byte limit, reads the input and prints into one shared string stream. Failures pass
 * through as exceptions, so a caller never gets half a listing.
 */
#include "ContentListing.h"

#include "SceneReading.h"

#include "stages/Listing.h"
#include "stages/ModelFile.h"
#include "tilestages/TileInputs.h"
#include "tilestages/TileListing.h"

#include "tiles/ContentSource.h"
#include "tiles/TileContent.h"
#include "tiles/Tileset.h"

#include <filesystem>
#include <sstream>

namespace vexascene {

namespace {

void ListTileset(const viewer::Options& options, std::ostream& out)
{
    gltf::ReadBudget budget(options.maxBytes);
    const tiles::Tileset tileset = tiles::ReadTileset(options.input, &budget, SourceSettingsOf(options));
    // A tile's glTF may name files anywhere inside the tileset's folder.
    const std::unique_ptr<gltf::ReadingBoundary> within = tileset.source->Boundary();
    // `within` is not named again, but it is held until this call has returned, so the boundary
    // still stands while the listing is printed.
    tileview::PrintTilesetListing(tileset, options, out);
}

void ListTile(const viewer::Options& options, std::ostream& out)
{
    const tiles::OpenedSource opened = tiles::OpenContentSource(options.input, SourceSettingsOf(options));
    const std::string file = tiles::FileNameOf(options.input);
    gltf::ReadBudget budget(options.maxBytes);
    const std::unique_ptr<gltf::ReadingBoundary> within = opened.source->Boundary();
    const tiles::Bytes bytes = tiles::ReadTopOf(options.input, opened, file, &budget);
    // ReadTile works on a view of `bytes`, which is why the buffer is a named local that outlives
    // the call.
    tileview::PrintTileListing(tiles::ReadTile(tiles::ByteView(bytes), file, &budget), opened.source->Folder(), out);
}

void ListFile(const std::string& name, const viewer::Options& options, viewer::Notes& notes, std::ostream& out)
{
    gltf::ReadBudget budget(options.maxBytes);
    const gltf::Model model = viewer::LoadModelFile(options, notes, budget);
    for (const std::string& reading : model.lenient)
        notes.Say("read leniently: " + reading);
    // With no name given, an input of models/duck.glb lists its layers under "duck".
    const std::string stem = name.empty() ? std::filesystem::path(options.input).stem().string() : name;
    viewer::PrintListing(model, viewer::Names(stem), out);
}

} // namespace

std::string ListContent(const std::string& name, const viewer::Options& options, viewer::Notes& notes)
{
    std::ostringstream out;
    // A tileset's path counts as a tile input too (InputKindOf relies on that), so the narrower
    // test has to come first.
    if (tileview::IsTilesetPath(options.input))
        ListTileset(options, out);
    else if (tileview::IsTileInput(options.input))
        ListTile(options, out);
    else
        ListFile(name, options, notes, out);
    return out.str();
}

} // namespace vexascene
