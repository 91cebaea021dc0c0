// Containers that lie about their own parts: binary glTF 2.0 chunks whose
// lengths reach past the container, alone and inside a batched tile. The
// reader behind them (tinygltf) would read past the bytes it was given, so
// each must be refused before it sees them, in one line naming the file.
#include "TestFiles.h"
#include "TileFixtures.h"

#include "gltf/LoadError.h"
#include "gltf/Loader.h"
#include "tiles/TileContent.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace viewertest;

// A glTF 2.0 container of one triangle: its JSON chunk, then a BIN chunk
// of 36 bytes of positions read by the only accessor, to its last byte.
std::vector<std::uint8_t> TriangleGlb()
{
    std::vector<std::uint8_t> body;
    Append(body, std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0});
    const Json document = {
        {"asset", {{"version", "2.0"}}},
        {"buffers", {{{"byteLength", body.size()}}}},
        {"bufferViews", {{{"buffer", 0}, {"byteLength", body.size()}}}},
        {"accessors", {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"},
                        {"min", {0, 0, 0}}, {"max", {1, 1, 0}}}}},
        {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}}}}}}}}},
        {"nodes", {{{"mesh", 0}}}},
        {"scenes", {{{"nodes", {0}}}}},
        {"scene", 0}};
    std::string json = document.dump();
    json.append((4 - json.size() % 4) % 4, ' ');
    std::vector<std::uint8_t> out(12, 0);
    std::copy_n("glTF", 4, out.begin());
    Put32(out, 4, 2);
    Append(out, std::vector<std::uint32_t>{std::uint32_t(json.size()), 0x4E4F534Au});
    out.insert(out.end(), json.begin(), json.end());
    Append(out, std::vector<std::uint32_t>{std::uint32_t(body.size()), 0x004E4942u});
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, 8, std::uint32_t(out.size()));
    return out;
}

size_t BinChunkAt(const std::vector<std::uint8_t>& glb)
{
    return 20 + size_t(Get32(glb, 12));
}

struct ChunkLie {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> lie;
    const char* message; // after "FILE: "
};

const std::vector<ChunkLie>& ChunkLies()
{
    static const std::vector<ChunkLie> lies = {
        // The BIN chunk's length counted as if its 8-byte header were not
        // there: the bytes it claims end 8 past the container.
        {"BIN chunk 8 bytes too long",
         [](std::vector<std::uint8_t>& b) {
             Put32(b, BinChunkAt(b), 44);
         },
         "binary glTF BIN chunk of 44 bytes at offset"},
        {"BIN chunk far too long", [](std::vector<std::uint8_t>& b) { Put32(b, BinChunkAt(b), 0x7ffffff0u); },
         "binary glTF BIN chunk of 2147483632 bytes at offset"},
        {"BIN chunk header cut", [](std::vector<std::uint8_t>& b) { b.resize(BinChunkAt(b) + 4); Put32(b, 8, std::uint32_t(b.size())); },
         "binary glTF chunk header at offset"},
        {"container longer than the bytes", [](std::vector<std::uint8_t>& b) { Put32(b, 8, std::uint32_t(b.size() + 8)); },
         "binary glTF says"},
    };
    return lies;
}

std::string MessageOf(const std::function<void()>& load)
{
    try {
        load();
    } catch (const gltf::LoadError& error) {
        return error.what();
    }
    return "(loaded)";
}

TEST(HostileContainers, TheUnchangedTriangleLoadsAloneAndInATile)
{
    ScratchFolder folder("glb-chunks");
    EXPECT_EQ(gltf::LoadModel(folder.Write("tri.glb", TriangleGlb())).meshes.Size(), 1u);
    const tiles::TileContent tile = tiles::ReadTile(tiles::ByteView(BatchedAround(TriangleGlb())), "tri.b3dm");
    ASSERT_TRUE(tile.batched);
    EXPECT_EQ(gltf::LoadModelFromBytes(tile.batched->glb, "tri.b3dm", folder.Root().string()).meshes.Size(), 1u);
}

TEST(HostileContainers, ChunkLengthsBeyondTheContainerAreRefusedBeforeReading)
{
    for (const ChunkLie& c : ChunkLies()) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder("glb-chunks");
        std::vector<std::uint8_t> glb = TriangleGlb();
        c.lie(glb);
        const std::string path = folder.Write("bad.glb", glb);
        const std::string alone = MessageOf([&] { gltf::LoadModel(path); });
        EXPECT_EQ(alone.rfind(path + ": " + c.message, 0), 0u) << alone;
        EXPECT_EQ(alone.find('\n'), std::string::npos) << alone;
        const std::string inTile = MessageOf([&] {
            const tiles::TileContent tile = tiles::ReadTile(tiles::ByteView(BatchedAround(glb)), "bad.b3dm");
            if (tile.batched)
                gltf::LoadModelFromBytes(tile.batched->glb, "bad.b3dm", folder.Root().string());
        });
        EXPECT_EQ(inTile.rfind("bad.b3dm: " + std::string(c.message), 0), 0u) << inTile;
    }
}

} // namespace
