/*
 * Reads one tile's file and turns its content into placed models, with one byte budget given to
 * every step and returned with the result.
 */
#include "StreamedTileReading.h"

#include "tilestages/TileBuilder.h"
#include "tilestages/TilePlacing.h"

namespace vexascene {

ReadTile ReadTileModels(const tiles::Tileset& tileset, const tiles::Tile& tile, const viewer::Options& options,
                        std::uint64_t maxBytes)
{
    // A tile's glTF may name files anywhere inside the tileset's folder.
    const std::unique_ptr<gltf::ReadingBoundary> within = tileset.source->Boundary();
    // The budget lives in the result because the caller goes on charging it after this read is
    // over.
    ReadTile read{{}, gltf::ReadBudget(maxBytes)};
    const tiles::Bytes bytes = tiles::ReadTilesetFile(tileset, tile.content, "content of tile " + tile.id, &read.budget);
    tileview::TileBuilder builder(options, read.budget);
    builder.Add(tileview::ReadTilesetContent(tileset, tiles::ByteView(bytes), tile.content, read.budget),
                tileview::PlaceOf(tileset, tile));
    read.models = builder.TakeModels();
    return read;
}

} // namespace vexascene
