// What real glTF 1.0 files rely on, on screen: lights bound to nodes, every
// uniform semantic, skins and animations, on the generator's fixtures
// (examples/fixtures) with a pixel that proves each, and on real files of
// the era (tests/data/realfiles) and their glTF 2.0 forms
// (tests/data/realfiles2) against their reference pictures.
#include "Pictures.h"
#include "ViewerTest.h"

#include <gtest/gtest.h>

#ifdef VEXA_VIEWER_PATH

namespace {

using namespace viewertest;

const std::string kFixtures = std::string(VEXA_EXAMPLES_DIR) + "/fixtures";
const std::string kRealFiles = VEXA_REALFILES_DIR;
const std::string kRealFiles2 = VEXA_REALFILES2_DIR; // glTF 2.0 forms
const std::string kGolden = VEXA_GOLDEN_DIR;
const std::array<int, 3> kBackground{46, 51, 61}; // the viewer's default background

class SceneTest : public ViewerTest {
protected:
    // Renders `model` at 320 x 240 with `options` into a picture.
    Picture Render(const std::string& model, const std::vector<std::string>& options = {})
    {
        std::vector<std::string> args = {model, "-o", Work("scene.png"), "--size", "320x240", "-q"};
        args.insert(args.end(), options.begin(), options.end());
        const ViewerResult result = Run(args);
        EXPECT_EQ(result.exitCode, 0) << model << ": " << result.err;
        EXPECT_EQ(result.err, "") << model;
        Picture picture;
        EXPECT_TRUE(LoadPng(Work("scene.png"), picture)) << model;
        return picture;
    }
};

struct SceneCase {
    const char* reference; // under tests/data/golden
    std::string model;
    std::vector<std::string> options;
};

TEST_F(SceneTest, FixturesAndRealFilesMatchTheirReferencePictures)
{
    const std::vector<SceneCase> cases = {
        {"fixture-node-light.png", kFixtures + "/node-light.gltf", {}},
        {"fixture-every-semantic.png", kFixtures + "/every-semantic.gltf", {}},
        {"fixture-skinned-strip.png", kFixtures + "/skinned-strip.gltf", {"--camera", "file"}},
        {"fixture-skinned-strip-bent.png", kFixtures + "/skinned-strip.gltf", {"--camera", "file", "--time", "0.5"}},
        {"fixture-animated-node.png", kFixtures + "/animated-node.gltf", {"--camera", "file", "--time", "1.5"}},
        {"realfile-box.png", kRealFiles + "/Box/Box.gltf", {}},
        {"realfile-box-textured.png", kRealFiles + "/BoxTextured/BoxTextured.gltf", {}},
        {"realfile-rigged-simple.png", kRealFiles + "/RiggedSimple/RiggedSimple.gltf", {}},
        {"realfile-rigged-simple-bent.png", kRealFiles + "/RiggedSimple/RiggedSimple.gltf", {"--time", "1"}},
        {"realfile-box-animated.png", kRealFiles + "/BoxAnimated/BoxAnimated.gltf", {"--time", "2"}},
        // Skinned by the technique the loader writes for the common material's jointCount.
        {"realfile-rigged-simple-common-bent.png", kRealFiles + "/MaterialsCommon/RiggedSimple/RiggedSimple.gltf",
         {"--time", "1"}},
        {"realfile2-box-textured.png", kRealFiles2 + "/BoxTextured.gltf", {}},
        {"realfile2-box-vertex-colors.png", kRealFiles2 + "/BoxVertexColors.gltf", {}},
        {"realfile2-rigged-simple-bent.png", kRealFiles2 + "/RiggedSimple.gltf", {"--time", "1"}},
    };
    for (const SceneCase& c : cases) {
        std::vector<std::string> args = {c.model, "-o", Work("actual.png"), "--size", "320x240", "-q"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ViewerResult result = Run(args);
        ASSERT_EQ(result.exitCode, 0) << c.reference << ": " << result.err;
        EXPECT_EQ(result.err, "") << c.reference;
        ExpectMatchesReference(Work("actual.png"), kGolden + "/" + c.reference);
    }
}

int Brightness(const std::array<int, 3>& p)
{
    return (p[0] + p[1] + p[2]) / 3;
}

// Mean brightness of the model's pixels between two columns.
double MeanForeground(const Picture& picture, int fromX, int toX)
{
    double sum = 0;
    size_t count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = fromX; x < toX; ++x)
            if (!IsBackground(picture.At(x, y), kBackground)) {
                sum += Brightness(picture.At(x, y));
                ++count;
            }
    return count ? sum / double(count) : 0;
}

// The light's node turns its +Z to +X: the box's +X face (on the right of
// the fitted view) is lit, its +Z face (on the left) is not.
TEST_F(SceneTest, ALightBoundToANodeLightsTheFaceItsNodeTurnsTo)
{
    const Picture picture = Render(kFixtures + "/node-light.gltf");
    EXPECT_GT(MeanForeground(picture, 220, 320), 180);
    EXPECT_LT(MeanForeground(picture, 0, 100), 40);
}

// The fixture's program paints red wherever one semantic disagrees with the
// others, for either of the two entities that share its mesh.
TEST_F(SceneTest, EverySemanticAgreesWithTheOthersOnBothEntities)
{
    const Picture picture = Render(kFixtures + "/every-semantic.gltf");
    size_t green = 0, red = 0, greenLeft = 0, greenRight = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::array<int, 3> p = picture.At(x, y);
            const bool isGreen = p[1] > p[0] + 60, isRed = p[0] > p[1] + 60;
            green += isGreen;
            red += isRed;
            (x < picture.width / 2 ? greenLeft : greenRight) += isGreen;
        }
    EXPECT_EQ(red, 0u);
    EXPECT_GT(greenLeft, size_t(320 * 240 / 20));
    EXPECT_GT(greenRight, size_t(320 * 240 / 20));
}

bool IsOrange(const std::array<int, 3>& p)
{
    return p[0] > 200 && p[1] > 100 && p[1] < 180 && p[2] < 80;
}

// Seen from the file's camera, the strip's tip stands at the top centre; at
// one second the knee has turned 90 degrees and the upper half points left.
TEST_F(SceneTest, TheSkinnedTipFollowsTheJointToTheMomentShown)
{
    const Picture straight = Render(kFixtures + "/skinned-strip.gltf", {"--camera", "file"});
    const Picture bent = Render(kFixtures + "/skinned-strip.gltf", {"--camera", "file", "--time", "1"});
    const int tipX = 160, tipY = 75;   // (0, 1.8, 0)
    const int sideX = 115, sideY = 120; // (-0.8, 1, 0)
    EXPECT_TRUE(IsOrange(straight.At(tipX, tipY)));
    EXPECT_TRUE(IsBackground(straight.At(sideX, sideY), kBackground));
    EXPECT_TRUE(IsBackground(bent.At(tipX, tipY), kBackground));
    EXPECT_TRUE(IsOrange(bent.At(sideX, sideY)));
}

bool IsBlue(const std::array<int, 3>& p)
{
    return p[2] > 120 && p[2] > p[0] + 50;
}

size_t BlueInRow(const Picture& picture, int y)
{
    size_t count = 0;
    for (int x = 0; x < picture.width; ++x)
        count += IsBlue(picture.At(x, y)) ? 1 : 0;
    return count;
}

// The box slides from x = -1 to 1 over two seconds (LINEAR), and turns 45
// degrees about Y at one second (STEP); without --time it stays where the
// file puts it.
TEST_F(SceneTest, AnAnimatedNodeStandsWhereItsChannelsPutItAtTheMomentShown)
{
    const Picture still = Render(kFixtures + "/animated-node.gltf", {"--camera", "file"});
    const Picture moved = Render(kFixtures + "/animated-node.gltf", {"--camera", "file", "--time", "1.5"});
    const int startX = 113, laterX = 184, row = 120; // x = -1 and x = 0.5
    EXPECT_TRUE(IsBlue(still.At(startX, row)));
    EXPECT_FALSE(IsBlue(still.At(laterX, row)));
    EXPECT_FALSE(IsBlue(moved.At(startX, row)));
    EXPECT_TRUE(IsBlue(moved.At(laterX, row)));
    // Turned, the box shows its diagonal: about 1.4 times as wide.
    const size_t before = BlueInRow(Render(kFixtures + "/animated-node.gltf", {"--camera", "file", "--time", "0.99"}), row);
    const size_t after = BlueInRow(Render(kFixtures + "/animated-node.gltf", {"--camera", "file", "--time", "1.01"}), row);
    EXPECT_GT(double(after), 1.25 * double(before)) << before << " then " << after;
}

TEST_F(SceneTest, TheRealSkinnedModelBendsWithTime)
{
    const Picture still = Render(kRealFiles + "/RiggedSimple/RiggedSimple.gltf", {"--camera", "fit"});
    const Picture bent = Render(kRealFiles + "/RiggedSimple/RiggedSimple.gltf", {"--time", "1"});
    EXPECT_GT(ForegroundPixels(still, kBackground), size_t(320 * 240 / 50));
    EXPECT_GT(DifferingShare(still, bent), 0.02);
}

// The fitted view frames what it shows: the picture's foreground reaches 90 %
// of the image along the side it meets first, and sits in the middle. A
// tall, a wide and a skinned model, in a wide and a tall picture.
TEST_F(SceneTest, TheFittedViewFillsNinetyPercentOfTheSideReachedFirst)
{
    const struct {
        std::string model;
        std::vector<std::string> options;
    } cases[] = {
        {kFixtures + "/node-light.gltf", {}},
        {std::string(VEXA_EXAMPLES_DIR) + "/city.glb", {}},
        {kFixtures + "/skinned-strip.gltf", {"--time", "0.5"}},
        {kRealFiles + "/RiggedSimple/RiggedSimple.gltf", {"--size", "200x300"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {c.model, "-o", Work("fit.png"), "--size", "320x240", "-q"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(Run(args).exitCode, 0) << c.model;
        Picture picture;
        ASSERT_TRUE(LoadPng(Work("fit.png"), picture));
        int left = picture.width, right = -1, top = picture.height, bottom = -1;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (!IsBackground(picture.At(x, y), kBackground)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        const double across = double(right - left + 1) / picture.width, down = double(bottom - top + 1) / picture.height;
        EXPECT_NEAR(std::max(across, down), 0.9, 0.03) << c.model << ": " << across << " x " << down;
        EXPECT_NEAR((left + right) / 2.0, picture.width / 2.0, 0.03 * picture.width) << c.model;
        EXPECT_NEAR((top + bottom) / 2.0, picture.height / 2.0, 0.03 * picture.height) << c.model;
    }
}

TEST_F(SceneTest, ListShowsSkinsAndAnimationsWithTheirTimes)
{
    ViewerResult result = Run({kFixtures + "/animated-node.gltf", "--list"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("animations (2):\n"
                              "  move: 2 channel(s), 0 to 2 s; mover translation mover scale\n"
                              "  turn: 1 channel(s), 0 to 1 s; mover rotation (step)\n"),
              std::string::npos)
        << result.out;
    result = Run({kFixtures + "/skinned-strip.gltf", "--list"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("skins (1):\n  legs: joints hip knee\n"), std::string::npos) << result.out;
}

TEST_F(SceneTest, TimeMustBeANumberOfSeconds)
{
    for (const char* time : {"soon", "1,2", "inf"}) {
        const ViewerResult result = Run({kFixtures + "/animated-node.gltf", "--time", time});
        EXPECT_EQ(result.exitCode, 1) << time;
        EXPECT_EQ(result.err.find("vexa-gltf-view: option --time"), 0u) << time << ": " << result.err;
    }
}

} // namespace

#endif
