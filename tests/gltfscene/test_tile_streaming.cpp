// A tileset kept up to date for a moving camera: near, the refined tiles
// come in over a few updates; far again, the tiles no longer selected go
// once the memory budget is passed; a tile that cannot be read is a note
// and the rest still draws; Close leaves the scene as it was.
#include "SceneFixture.h"

#include <filesystem>

namespace vexatest {
namespace {

// Four child tiles added to a parent (ADD refinement), about 400 m across,
// centred on the origin of the scene's frame (Y up).
const std::string kTilesetFolder = std::string(VEXA_REALTILES_DIR) + "/Tilesets/Tileset";
const std::string kTileset = kTilesetFolder + "/tileset.json";

class TileStreaming : public GltfSceneTest {
protected:
    // Updates until nothing selected is loading (at most `updates` times).
    vexa::SceneUpdateCounts Settle(vexa::GltfScene& scene, int updates = 20)
    {
        vexa::SceneUpdateCounts counts;
        for (int i = 0; i < updates; ++i) {
            counts = UpdateAndRender(scene);
            if (counts.loading == 0)
                break;
        }
        return counts;
    }

    void Near() { LookFrom({0, 450, 450}, {0, 0, 0}); }
    void Far() { LookFrom({0, 6000, 1}, {0, 0, 0}); }
};

TEST_F(TileStreaming, RefinedTilesComeNearAndGoFarPastTheBudget)
{
    const std::set<std::string> before = SceneInventory(*engine().scene);
    engine().SetBackground(background);
    vexa::GltfScene scene(engine().scene);
    vexa::SceneOpenOptions options;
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

    Far();
    counts = UpdateAndRender(scene);
    EXPECT_EQ(counts.selected, 1u);
    EXPECT_EQ(counts.unloaded, 4u);
    EXPECT_EQ(counts.loaded, 1u);
    EXPECT_GT(counts.bytesHeld, 0u);

    scene.Close();
    EXPECT_EQ(SceneInventory(*engine().scene), before);
}

TEST_F(TileStreaming, WithinTheBudgetTilesStayLoadedButHidden)
{
    engine().SetBackground(background);
    vexa::GltfScene scene(engine().scene);
    ASSERT_TRUE(scene.Open(kTileset).Ok());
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
    ASSERT_TRUE(parentOnly.Open(kTileset).Ok());
    Frame alone;
    Settle(parentOnly);
    UpdateAndRender(parentOnly, &alone);
    EXPECT_EQ(far.CountDifferingFrom(alone), 0);
}

TEST_F(TileStreaming, ATileThatCannotBeReadIsANoteAndTheRestDraws)
{
    const std::string folder = ::testing::TempDir() + "tileset-missing-tile";
    std::filesystem::remove_all(folder);
    std::filesystem::copy(kTilesetFolder, folder);
    std::filesystem::remove(folder + "/ul.b3dm");
    vexa::GltfScene scene(engine().scene);
    ASSERT_TRUE(scene.Open(folder + "/tileset.json").Ok());
    Near();
    const vexa::SceneUpdateCounts counts = Settle(scene);
    EXPECT_EQ(counts.failed, 1u);
    EXPECT_EQ(counts.loaded, 4u);
    EXPECT_EQ(counts.loading, 0u);
    const std::vector<std::string> notes = scene.TakeNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("ul.b3dm"), std::string::npos) << notes[0];
}

} // namespace
} // namespace vexatest
