// The viewer's tile readers on arbitrary bytes: batched and instanced
// models, point clouds and composites, told apart by their magic (gzip
// inflated first), and the glTF inside handed to the glTF loader and edited
// as the viewer edits a tile's model (styling, the producers' built-ins). A
// tile that reads must be safe to use; anything else must fail with a LoadError.
#include "gltf/LoadError.h"
#include "gltf/Loader.h"
#include "gltf/SceneGraph.h"
#include "tiles/DialectEdits.h"
#include "tiles/Gzip.h"
#include "tiles/ModelEdits.h"
#include "tiles/TileContent.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool g_verbose = false;
const std::string kFile = "fuzz.tile";
// Inflated tiles are capped low so that a run does not spend its memory there.
constexpr size_t kInflateLimit = 16u << 20;
// What a tile may decode to, as --max-bytes counts it: an input that states
// millions of instances or a batch table read many times is refused there.
constexpr std::uint64_t kDecodeBudget = 256u << 20;

void UseGltf(const tiles::Bytes& glb, gltf::ReadBudget& budget)
{
    // No folder: a glTF that names files finds none.
    gltf::Model model = gltf::LoadModelFromBytes(glb, kFile, "/nonexistent-vexa-fuzz", &budget);
    (void)gltf::PlaceScene(model);
    tiles::PrepareForStyling(model, 16, false);
    tiles::DeclareProducerDialect(model, kFile);
}

void UseTile(const tiles::TileContent& tile, gltf::ReadBudget& budget)
{
    if (tile.batched)
        UseGltf(tile.batched->glb, budget);
    if (tile.instanced && tile.instanced->embedded)
        UseGltf(tile.instanced->glb, budget);
    if (tile.points) {
        const tiles::PointCloud& p = *tile.points;
        if (p.positions.size() != p.count * 3 || (!p.rgba.empty() && p.rgba.size() != p.count * 4) ||
            (!p.normals.empty() && p.normals.size() != p.count * 3))
            std::abort();
        for (std::uint32_t id : p.batchIds)
            if (id >= p.batchLength)
                std::abort();
    }
    for (const tiles::TileContent& inner : tile.inner)
        UseTile(inner, budget);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* verbose = std::getenv("VEXA_FUZZ_VERBOSE");
    g_verbose = verbose && *verbose == '1';
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    try {
        const tiles::Bytes bytes = tiles::InflateIfGzip(tiles::Bytes(data, data + size), kFile, kInflateLimit);
        gltf::ReadBudget budget(kDecodeBudget);
        // A glTF is a tile too, as tilesets of 3D Tiles 1.1 have them.
        const tiles::TileContent tile = tiles::ReadTileOrGltf(tiles::ByteView(bytes), kFile, &budget);
        UseTile(tile, budget);
    } catch (const gltf::LoadError& error) {
        if (g_verbose)
            std::fprintf(stderr, "not read: %s\n", error.what());
    }
    return 0;
}
