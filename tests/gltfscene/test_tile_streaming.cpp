// A tileset kept up to date for a moving camera: near, the refined tiles
// come in over a few updates; far again, the tiles no longer selected go
// once the memory budget is passed; a tile that cannot be read is a note
// and the rest still draws; Close leaves the scene as it was. Each for
// tiles read inside Update and for tiles read by worker threads, which
// end with the same counts and the same picture.
#include "SceneFixture.h"

#include <filesystem>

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
