// A tileset kept up to date for a moving camera: near, the refined tiles
// come in over a few updates; far again, the tiles no longer selected go
// once the memory budget is passed, the tileset's own tree counted with
// them, and so are the tiles read and waiting to be built; a tile that
// cannot be read is a note and the rest still draws;
// Close leaves the scene as it was. Each for
// tiles read inside Update and for tiles read by worker threads, which
// end with the same counts and the same picture.
#include "SceneFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vexatest {
namespace {

// Four child tiles added to a parent (ADD refinement), about 400 m across,
// centred on the origin of the scene's frame (Y up).
const std::string kTilesetFolder = std::string(VEXA_REALTILES_DIR) + "/Tilesets/Tileset";
const std::string kTileset = kTilesetFolder + "/tileset.json";

class TileStreaming : public GltfSceneTest, public ::testing::WithParamInterface<unsigned> {
protected:
    vexa::SceneOpenOptions Options() const
    {
        vexa::SceneOpenOptions options;
        options.workerThreads = GetParam();
        return options;
    }

    void Near() { LookFrom({0, 450, 450}, {0, 0, 0}); }
    void Far() { LookFrom({0, 6000, 1}, {0, 0, 0}); }

    // The near view as a scene reading inside Update draws it.
    Frame NearAsReadInUpdate()
    {
        vexa::SceneOpenOptions options;
        options.workerThreads = 0;
        vexa::GltfScene scene(engine().scene);
        EXPECT_TRUE(scene.Open(kTileset, options).Ok());
        Near();
        Settle(scene);
        Frame frame;
        UpdateAndRender(scene, &frame);
        return frame;
    }
};

TEST_P(TileStreaming, RefinedTilesComeNearAndGoFarPastTheBudget)
{
    engine().SetBackground(background);
    const Frame reference = NearAsReadInUpdate();
    const std::set<std::string> before = SceneInventory(*engine().scene);
    vexa::GltfScene scene(engine().scene);
    vexa::SceneOpenOptions options = Options();
    options.memoryBudget = 1; // every tile not shown goes at once
    ASSERT_TRUE(scene.Open(kTileset, options).Ok());

    Far();
    vexa::SceneUpdateCounts counts = Settle(scene);
    EXPECT_EQ(counts.selected, 1u);
    EXPECT_EQ(counts.loaded, 1u);

    Near();
    counts = Settle(scene);
    EXPECT_EQ(counts.selected, 5u);
    EXPECT_EQ(counts.loading, 0u);
    EXPECT_EQ(counts.loaded, 5u);
    EXPECT_EQ(counts.failed, 0u);
    Frame near;
    UpdateAndRender(scene, &near);
    EXPECT_GT(near.CountDiffering(background), 1000);
    EXPECT_EQ(near.CountDifferingFrom(reference), 0);

    Far();
    counts = UpdateAndRender(scene);
    EXPECT_EQ(counts.selected, 1u);
    EXPECT_EQ(counts.unloaded, 4u);
    EXPECT_EQ(counts.loaded, 1u);
    EXPECT_GT(counts.bytesHeld, 0u);

    scene.Close();
    EXPECT_EQ(SceneInventory(*engine().scene), before);
}

TEST_P(TileStreaming, WithinTheBudgetTilesStayLoadedButHidden)
{
    engine().SetBackground(background);
    vexa::GltfScene scene(engine().scene);
    ASSERT_TRUE(scene.Open(kTileset, Options()).Ok());
    Near();
    Settle(scene);
    Far();
    Frame far;
    const vexa::SceneUpdateCounts counts = UpdateAndRender(scene, &far);
    EXPECT_EQ(counts.unloaded, 0u);
    EXPECT_EQ(counts.loaded, 5u);

    // The same view drawn by a scene that only ever loaded the parent.
    scene.Close();
    vexa::GltfScene parentOnly(engine().scene);
    ASSERT_TRUE(parentOnly.Open(kTileset, Options()).Ok());
    Frame alone;
    Settle(parentOnly);
    UpdateAndRender(parentOnly, &alone);
    EXPECT_EQ(far.CountDifferingFrom(alone), 0);
}

// The same tileset with a subtree of `tiles` tiles without content on the
// far side of the earth, which no view here selects; written beside the
// tiles it names.
std::string WithFarSubtree(const std::string& folder, size_t tiles)
{
    std::ifstream in(kTileset);
    std::stringstream text;
    text << in.rdbuf();
    std::string json = text.str();
    const std::string far = R"({"boundingVolume": {"region": [1.8, -0.7, 1.81, -0.69, 0, 10]}, "geometricError": 0})";
    std::string subtree = R"({"boundingVolume": {"region": [1.8, -0.7, 1.81, -0.69, 0, 10]}, "geometricError": 1, "children": [)";
    for (size_t i = 0; i < tiles; ++i)
        subtree += (i ? "," : "") + far;
    subtree += "]},";
    const std::string children = "\"children\": [";
    json.insert(json.find(children) + children.size(), subtree); // the root's
    const std::string file = folder + "/tileset-far-" + std::to_string(tiles) + ".json";
    std::ofstream(file) << json;
    return file;
}

// What a scene counted near, once settled, and in its first update far again.
struct NearAndFar {
    vexa::SceneUpdateCounts nearCounts, farCounts;
};

TEST_P(TileStreaming, TheTilesetsTreeCountsAgainstTheBudgetWithTheTiles)
{
    const std::string folder = ::testing::TempDir() + "tileset-far-subtree-" + std::to_string(GetParam());
    std::filesystem::remove_all(folder);
    std::filesystem::copy(kTilesetFolder, folder);
    const auto nearAndFar = [this](const std::string& tileset, std::uint64_t budget) {
        vexa::GltfScene scene(engine().scene);
        vexa::SceneOpenOptions options = Options();
        options.memoryBudget = budget;
        EXPECT_TRUE(scene.Open(tileset, options).Ok());
        NearAndFar held;
        Near();
        held.nearCounts = Settle(scene);
        Far();
        held.farCounts = UpdateAndRender(scene);
        return held;
    };
    // All five tiles loaded, with room for them and the tree and no more.
    const NearAndFar small = nearAndFar(folder + "/tileset.json", std::uint64_t(1) << 40);
    ASSERT_EQ(small.nearCounts.loaded, 5u);
    const std::uint64_t fits = small.nearCounts.bytesHeld;
    EXPECT_EQ(nearAndFar(folder + "/tileset.json", fits).farCounts.unloaded, 0u);

    // The same tiles under a tree of ten thousand more: it holds megabytes
    // more, and the tiles no longer selected go to make room for it.
    const NearAndFar large = nearAndFar(WithFarSubtree(folder, 10000), fits);
    EXPECT_EQ(large.nearCounts.loaded, 5u);
    EXPECT_EQ(large.nearCounts.selected, 5u);
    EXPECT_GT(large.nearCounts.bytesHeld, fits + (1u << 20));
    EXPECT_GT(large.farCounts.unloaded, 0u);
    EXPECT_EQ(large.farCounts.selected, 1u);
}

// One tile built an update: the parent first, its four children read by
// then and waiting. What they will hold is counted before they are built,
// so that the budget has room for them.
TEST_P(TileStreaming, TilesReadAndWaitingToBeBuiltAreCounted)
{
    if (GetParam() == 0)
        GTEST_SKIP() << "read and built within the Update that asks for them";
    const auto parentBuilt = [this](unsigned workers) {
        vexa::GltfScene scene(engine().scene);
        vexa::SceneOpenOptions options;
        options.workerThreads = workers;
        options.buildMillisecondsPerUpdate = 0; // one tile an update
        EXPECT_TRUE(scene.Open(kTileset, options).Ok());
        Near();
        vexa::SceneUpdateCounts counts;
        for (int i = 0; i < 200 && counts.loaded == 0; ++i) {
            counts = UpdateAndRender(scene);
            // The workers read what was asked for meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(workers ? 200 : 0));
        }
        return counts;
    };
    const vexa::SceneUpdateCounts alone = parentBuilt(0);
    const vexa::SceneUpdateCounts waiting = parentBuilt(GetParam());
    ASSERT_EQ(alone.loaded, 1u);
    ASSERT_EQ(waiting.loaded, 1u);
    EXPECT_EQ(waiting.selected, 5u);
    EXPECT_GT(waiting.bytesHeld, alone.bytesHeld);
}

TEST_P(TileStreaming, ATileThatCannotBeReadIsANoteAndTheRestDraws)
{
    const std::string folder = ::testing::TempDir() + "tileset-missing-tile-" + std::to_string(GetParam());
    std::filesystem::remove_all(folder);
    std::filesystem::copy(kTilesetFolder, folder);
    std::filesystem::remove(folder + "/ul.b3dm");
    vexa::GltfScene scene(engine().scene);
    ASSERT_TRUE(scene.Open(folder + "/tileset.json", Options()).Ok());
    Near();
    const vexa::SceneUpdateCounts counts = Settle(scene);
    EXPECT_EQ(counts.failed, 1u);
    EXPECT_EQ(counts.loaded, 4u);
    EXPECT_EQ(counts.loading, 0u);
    const std::vector<std::string> notes = scene.TakeNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("ul.b3dm"), std::string::npos) << notes[0];
}

// Tiles asked for near but no longer selected once they are read are not
// built: what is built is what the camera wants when it is built.
TEST_P(TileStreaming, TilesNoLongerSelectedAreNotBuilt)
{
    if (GetParam() == 0)
        GTEST_SKIP() << "read and built within the Update that asks for them";
    vexa::GltfScene scene(engine().scene);
    ASSERT_TRUE(scene.Open(kTileset, Options()).Ok());
    Far();
    Settle(scene);
    Near();
    UpdateAndRender(scene);
    Far();
    const vexa::SceneUpdateCounts counts = Settle(scene);
    EXPECT_EQ(counts.loaded, 1u);
}

INSTANTIATE_TEST_SUITE_P(WorkerThreads, TileStreaming, ::testing::Values(0u, 1u, 2u, 4u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return std::to_string(info.param) + "Workers";
                         });

} // namespace
} // namespace vexatest
