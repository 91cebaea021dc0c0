// Tiles read by worker threads while updates go on: a tile that takes long
// to read keeps back only itself, the others are built and drawn around
// it; a scene closed while tiles are still being read is left as it was.
// The slow tile is the tileset's own with a huge batch table to read.
#include "SceneFixture.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace vexatest {
namespace {

const std::string kTilesetFolder = std::string(VEXA_REALTILES_DIR) + "/Tilesets/Tileset";

using Bytes = std::vector<std::uint8_t>;

std::uint32_t Get32(const Bytes& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

void Put32(Bytes& bytes, size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A batched tile whose batch table JSON (it has one, and no binary body)
// carries `values` more numbers in its extras, which the reader parses
// and the tile does not use.
Bytes WithHugeBatchTable(const Bytes& tile, size_t values)
{
    const size_t batchAt = 28 + Get32(tile, 12) + Get32(tile, 16);
    const size_t batchLength = Get32(tile, 20);
    std::string json(tile.begin() + long(batchAt), tile.begin() + long(batchAt + batchLength));
    json.erase(json.find_last_of('}'));
    json += ",\"extras\":{\"padding\":[0";
    json.reserve(json.size() + 2 * values + 8);
    for (size_t i = 1; i < values; ++i)
        json += ",0";
    json += "]}}";
    while ((batchAt + json.size()) % 8 != 0)
        json += ' ';
    Bytes out(tile.begin(), tile.begin() + long(batchAt));
    out.insert(out.end(), json.begin(), json.end());
    out.insert(out.end(), tile.begin() + long(batchAt + batchLength), tile.end());
    Put32(out, 20, static_cast<std::uint32_t>(json.size()));
    Put32(out, 8, static_cast<std::uint32_t>(out.size()));
    return out;
}

class SlowTiles : public GltfSceneTest {
protected:
    // The tileset with its lower left tile slow to read.
    static std::string SlowTileset()
    {
        const std::string folder = ::testing::TempDir() + "tileset-slow-tile";
        if (!std::filesystem::exists(folder + "/tileset.json")) {
            std::filesystem::remove_all(folder);
            std::filesystem::copy(kTilesetFolder, folder);
            std::ifstream in(folder + "/ll.b3dm", std::ios::binary);
            const Bytes tile{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            in.close();
            std::filesystem::permissions(folder + "/ll.b3dm", std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
            const Bytes huge = WithHugeBatchTable(tile, kPaddingValues);
            std::ofstream(folder + "/ll.b3dm", std::ios::binary)
                .write(reinterpret_cast<const char*>(huge.data()), static_cast<std::streamsize>(huge.size()));
        }
        return folder + "/tileset.json";
    }

    static constexpr size_t kPaddingValues = 10'000'000;

    void Near() { LookFrom({0, 450, 450}, {0, 0, 0}); }

    // Updates until the four small tiles are built while the slow one is
    // still being read (true), or until nothing is loading (false).
    bool UpdateUntilOnlyTheSlowTileIsLoading(vexa::GltfScene& scene)
    {
        for (int i = 0; i < 20000; ++i) {
            const vexa::SceneUpdateCounts counts = UpdateAndRender(scene);
            if (counts.loaded == 4 && counts.loading == 1)
                return true;
            if (counts.loading == 0)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

TEST_F(SlowTiles, ASlowTileKeepsBackOnlyItself)
{
    engine().SetBackground(background);
    vexa::GltfScene scene(engine().scene);
    ASSERT_TRUE(scene.Open(SlowTileset()).Ok());
    Near();
    EXPECT_TRUE(UpdateUntilOnlyTheSlowTileIsLoading(scene));
    Frame aroundIt;
    UpdateAndRender(scene, &aroundIt);
    EXPECT_GT(aroundIt.CountDiffering(background), 1000);
    const vexa::SceneUpdateCounts counts = Settle(scene);
    EXPECT_EQ(counts.loaded, 5u);
    EXPECT_EQ(counts.failed, 0u);
}

// The workers are stopped and waited for; what they read is dropped, and
// what was built is taken out.
TEST_F(SlowTiles, ClosedWhileATileIsReadTheSceneIsAsItWas)
{
    const std::string tileset = SlowTileset();
    const std::set<std::string> before = SceneInventory(*engine().scene);
    for (const bool byDestructor : {false, true}) {
        SCOPED_TRACE(byDestructor ? "the scene destroyed" : "Close");
        {
            vexa::GltfScene scene(engine().scene);
            ASSERT_TRUE(scene.Open(tileset).Ok());
            Near();
            ASSERT_TRUE(UpdateUntilOnlyTheSlowTileIsLoading(scene));
            if (!byDestructor) {
                scene.Close();
                EXPECT_FALSE(scene.IsOpen());
                EXPECT_EQ(scene.Update(engine().camera, engine().viewport).loaded, 0u);
            }
        }
        EXPECT_EQ(SceneInventory(*engine().scene), before);
    }
}

} // namespace
} // namespace vexatest
