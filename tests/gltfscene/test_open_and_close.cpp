// A glTF file through the scene library: opened into the host's scene, drawn
// for the host's camera, picked, and closed leaving the scene as it was;
// failures come back with their kind.
#include "SceneFixture.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace vexatest {
namespace {

const std::string kBox = std::string(VEXA_REALFILES_DIR) + "/Box/Box.gltf";

class OpenAndClose : public GltfSceneTest {};

TEST_F(OpenAndClose, AModelIsDrawnForTheHostsCameraAndCloseLeavesTheSceneAsItWas)
{
    // Set before anything is drawn, because the pixel checks below compare against this colour.
    engine().SetBackground(background);
    // The baseline for all three blocks below. It holds names only, so a resource left behind
    // shows up as an extra name.
    const std::set<std::string> before = SceneInventory(*engine().scene);
    {
        vexa::GltfScene scene(engine().scene);
        const vexa::SceneResult opened = scene.Open(kBox);
        ASSERT_TRUE(opened.Ok()) << opened.message;
        // The eye is about 2.77 from the origin. The box reaches 0.5 along each axis, so its
        // corners lie at most 0.87 out, about 18 degrees from the view axis. That is inside the
        // 22.5 degrees between the axis and the picture's edge, so the centre shows the box and
        // the corner shows background.
        LookFrom({1.5f, 1.2f, 2.0f}, {0, 0, 0});
        Frame frame;
        const vexa::SceneUpdateCounts counts = UpdateAndRender(scene, &frame);
        EXPECT_EQ(counts.loaded, 1u);
        EXPECT_GT(counts.bytesHeld, 0u);
        // The box fills the middle of the picture.
        EXPECT_FALSE(Near(frame.At(128, 128), background));
        EXPECT_TRUE(Near(frame.At(2, 2), background));

        const vexa::ScenePick middle = scene.Pick(engine().viewport, 128, 128);
        EXPECT_TRUE(middle.hit);
        // rfind with position 0 can only match at the start, so a result of 0 means the layer name
        // begins with "Box/".
        EXPECT_EQ(middle.layer.rfind("Box/", 0), 0u) << middle.layer;
        EXPECT_FALSE(scene.Pick(engine().viewport, 2, 2).hit);

        // Shows that the inventory notices an open scene. Without this, the equality after Close
        // could hold for an inventory that sees nothing.
        EXPECT_NE(SceneInventory(*engine().scene), before);
        scene.Close();
        EXPECT_FALSE(scene.IsOpen());
        EXPECT_EQ(SceneInventory(*engine().scene), before);
        // Updating a closed scene must report nothing loaded and draw nothing. The condition runs
        // first and fills the frame; a count other than 0 yields red, which is not near the
        // background, so one check covers both.
        EXPECT_TRUE(Near(UpdateAndRender(scene, &frame).loaded == 0 ? frame.At(128, 128) : Ogre::ColourValue::Red,
                         background));
    }
    // A material that reflects the surroundings: the environment's texture
    // is the scene's and goes with it.
    {
        vexa::GltfScene scene(engine().scene);
        ASSERT_TRUE(scene.Open(std::string(VEXA_EXAMPLES_DIR) + "/pbr-spheres.glb").Ok());
        scene.Close();
        EXPECT_EQ(SceneInventory(*engine().scene), before);
    }
    // A scene destroyed while open closes itself.
    {
        vexa::GltfScene scene(engine().scene);
        ASSERT_TRUE(scene.Open(kBox, {}).Ok());
    }
    // Compared after the block ends, since it is the destructor that has to clean up here.
    EXPECT_EQ(SceneInventory(*engine().scene), before);
}

TEST_F(OpenAndClose, TwoScenesOfOneFileLiveSideBySideUnderTheirOwnNames)
{
    const std::set<std::string> before = SceneInventory(*engine().scene);
    vexa::GltfScene first(engine().scene), second(engine().scene);
    vexa::SceneOpenOptions named;
    // Replaces the "Box" prefix that the unnamed scene's layers get, so the two scenes' names stay
    // apart in the managers they share.
    named.name = "second-box";
    ASSERT_TRUE(first.Open(kBox).Ok());
    const vexa::SceneResult opened = second.Open(kBox, named);
    ASSERT_TRUE(opened.Ok()) << opened.message;
    first.Close();
    // The second scene's objects must outlast the first one's Close.
    EXPECT_NE(SceneInventory(*engine().scene), before);
    LookFrom({1.5f, 1.2f, 2.0f}, {0, 0, 0});
    Frame frame;
    UpdateAndRender(second, &frame);
    EXPECT_EQ(second.Pick(engine().viewport, 128, 128).layer.rfind("second-box/", 0), 0u);
    second.Close();
    EXPECT_EQ(SceneInventory(*engine().scene), before);
}

std::string WriteFile(const std::string& name, const std::string& text)
{
    const std::string path = ::testing::TempDir() + name;
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before its path is handed out.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST_F(OpenAndClose, FailuresComeBackWithTheirKindAndLeaveNothingBehind)
{
    const std::set<std::string> before = SceneInventory(*engine().scene);
    vexa::SceneOpenOptions tiny;
    // Far less than the box needs, so a file that opens elsewhere in these tests fails on the
    // limit alone.
    tiny.maxBytes = 100;
    const struct {
        std::string input;
        vexa::SceneOpenOptions options;
        vexa::SceneErrorKind kind;
    } cases[] = {
        {"/no/such/model.gltf", {}, vexa::SceneErrorKind::NotFound},
        {WriteFile("not-gltf.gltf", "this is text"), {}, vexa::SceneErrorKind::NotGltf},
        {WriteFile("required.gltf", R"({"asset":{"version":"2.0"},"extensionsRequired":["EXT_unknown_thing"],)"
                                    R"("extensionsUsed":["EXT_unknown_thing"]})"),
         {}, vexa::SceneErrorKind::UnsupportedExtension},
        {kBox, tiny, vexa::SceneErrorKind::LimitReached},
        {WriteFile("broken.gltf", R"({"asset":{"version":"1.0"},"meshes":{"m":{"primitives":[{"attributes":)"
                                  R"({"POSITION":"missing"}}]}}})"),
         {}, vexa::SceneErrorKind::BadInput},
        {"/no/such/tileset.json", {}, vexa::SceneErrorKind::NotFound},
        {"http://127.0.0.1:9/model.gltf", {}, vexa::SceneErrorKind::BadArgument},
    };
    for (const auto& c : cases) {
        vexa::GltfScene scene(engine().scene);
        const vexa::SceneResult result = scene.Open(c.input, c.options);
        EXPECT_EQ(result.kind, c.kind) << c.input << ": " << result.message;
        EXPECT_FALSE(result.message.empty());
        EXPECT_EQ(result.message.find('\n'), std::string::npos) << result.message;
        EXPECT_FALSE(scene.IsOpen());
        EXPECT_EQ(scene.SetTime(1).kind, vexa::SceneErrorKind::NotOpen);
        // Checked while the scene object still exists, so the failed Open itself must have left
        // nothing, not the destructor.
        EXPECT_EQ(SceneInventory(*engine().scene), before) << c.input;
    }
}

// Node animations move the built scene; morph weights, sampled into the
// meshes as a file is read, read it again.
TEST_F(OpenAndClose, SetTimeMovesTheAnimationAndBack)
{
    const struct {
        std::string file;
        Ogre::Vector3 eye, target;
        double moment;
    } cases[] = {
        {std::string(VEXA_REALFILES_DIR) + "/BoxAnimated/BoxAnimated.gltf", {4, 3, 6}, {0, 1, 0}, 1.5},
        {std::string(VEXA_EXAMPLES_DIR) + "/fixtures/gltf2-morph-quad.gltf", {0, 0.5f, 5}, {0, 0.5f, 0}, 1.0},
    };
    engine().SetBackground(background);
    for (const auto& c : cases) {
        vexa::GltfScene scene(engine().scene);
        ASSERT_TRUE(scene.Open(c.file).Ok()) << c.file;
        LookFrom(c.eye, c.target);
        // The start frame is drawn before any SetTime, so an exact match with the last frame also
        // shows that a newly opened scene stands at time 0.
        Frame start, moved, back;
        UpdateAndRender(scene, &start);
        ASSERT_TRUE(scene.SetTime(c.moment).Ok()) << c.file;
        UpdateAndRender(scene, &moved);
        EXPECT_GT(moved.CountDifferingFrom(start), 200) << c.file;
        ASSERT_TRUE(scene.SetTime(0).Ok()) << c.file;
        UpdateAndRender(scene, &back);
        EXPECT_EQ(back.CountDifferingFrom(start), 0) << c.file;
        // The scene is open here, so the refusal concerns the value; a scene that is not open
        // answers NotOpen instead.
        EXPECT_EQ(scene.SetTime(std::nan("")).kind, vexa::SceneErrorKind::BadArgument);
    }
}

} // namespace
} // namespace vexatest
