// KHR_materials_common, quantized attributes, lines and a leniently read
// state on screen: the generator's fixtures (examples/fixtures) and the real
// files of the era in their KHR_materials_common form
// (tests/data/realfiles/MaterialsCommon) against their reference pictures,
// and for each feature a pixel that proves it.
#include "Pictures.h"
#include "ViewerTest.h"

#include <gtest/gtest.h>

#include <functional>

#ifdef VEXA_VIEWER_PATH

namespace {

using namespace viewertest;
using Rgb = std::array<int, 3>;

const std::string kFixtures = std::string(VEXA_EXAMPLES_DIR) + "/fixtures";
const std::string kCommonFiles = std::string(VEXA_REALFILES_DIR) + "/MaterialsCommon";
const std::string kGolden = VEXA_GOLDEN_DIR;
const Rgb kBackground{46, 51, 61}; // the viewer's default background

bool Near(const Rgb& a, const Rgb& b, int tolerance)
{
    for (size_t c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > tolerance)
            return false;
    return true;
}

// Pixels of columns [x0, x1) that satisfy `test`.
size_t CountIn(const Picture& p, int x0, int x1, const std::function<bool(const Rgb&)>& test)
{
    size_t count = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = x0; x < x1; ++x)
            count += test(p.At(x, y)) ? 1 : 0;
    return count;
}

// Whether a pixel within `radius` of (x, y) satisfies `test`: a line one
// pixel wide may fall on either side of the exact spot.
bool ShowsAround(const Picture& p, int x, int y, int radius, const std::function<bool(const Rgb&)>& test)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (test(p.At(x + dx, y + dy)))
                return true;
    return false;
}

class CommonMaterialsOnScreen : public ViewerTest {
protected:
    // Renders `model` at 320 x 240 with `options`; `err` receives standard error.
    Picture Render(const std::string& model, const std::vector<std::string>& options = {}, std::string* err = nullptr)
    {
        std::vector<std::string> args = {model, "-o", Work("shown.png"), "--size", "320x240"};
        args.insert(args.end(), options.begin(), options.end());
        const ViewerResult result = Run(args);
        EXPECT_EQ(result.exitCode, 0) << model << ": " << result.err;
        if (err)
            *err = result.err;
        Picture picture;
        EXPECT_TRUE(LoadPng(Work("shown.png"), picture)) << model;
        return picture;
    }
};

struct ReferenceCase {
    const char* reference; // under tests/data/golden
    std::string model;
    std::vector<std::string> options;
};

TEST_F(CommonMaterialsOnScreen, FixturesAndRealFilesMatchTheirReferencePictures)
{
    const std::vector<ReferenceCase> cases = {
        {"fixture-common-techniques.png", kFixtures + "/common-techniques.gltf", {"--camera", "file"}},
        {"fixture-common-lights.png", kFixtures + "/common-lights.gltf", {"--camera", "file"}},
        {"fixture-common-transparent.png", kFixtures + "/common-transparent.gltf", {"--camera", "file"}},
        {"fixture-lines.png", kFixtures + "/lines.gltf", {"--camera", "file"}},
        {"fixture-quantized-box.png", kFixtures + "/quantized-box.gltf", {}},
        {"fixture-bare-depth-mask.png", kFixtures + "/bare-depth-mask.gltf", {}},
        {"realfile-common-box.png", kCommonFiles + "/Box/Box.gltf", {}},
        {"realfile-common-box-textured.png", kCommonFiles + "/BoxTextured/BoxTextured.gltf", {}},
        {"realfile-common-rigged-simple.png", kCommonFiles + "/RiggedSimple/RiggedSimple.gltf", {}},
    };
    for (const ReferenceCase& c : cases) {
        std::vector<std::string> args = {c.model, "-o", Work("actual.png"), "--size", "320x240", "-q"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ViewerResult result = Run(args);
        ASSERT_EQ(result.exitCode, 0) << c.reference << ": " << result.err;
        EXPECT_EQ(result.err, "") << c.reference;
        ExpectMatchesReference(Work("actual.png"), kGolden + "/" + c.reference);
    }
}

// Four objects, a quarter of the picture each: CONSTANT and LAMBERT boxes
// with an orange and teal texture, PHONG and BLINN spheres, under a head
// light.
TEST_F(CommonMaterialsOnScreen, EachLightingModelShadesAsItsEquationSays)
{
    const Picture p = Render(kFixtures + "/common-techniques.gltf", {"--camera", "file", "-q"});
    const Rgb orange{255, 140, 0}, teal{0, 128, 128};
    const auto foreground = [](const Rgb& c) { return !IsBackground(c, kBackground); };
    const auto exactly = [](const Rgb& colour) { return [colour](const Rgb& c) { return Near(c, colour, 8); }; };
    // CONSTANT: the texture itself on every face, light or no light.
    const size_t constant = CountIn(p, 0, 80, foreground);
    EXPECT_GT(CountIn(p, 0, 80, exactly(orange)), constant / 4);
    EXPECT_GT(CountIn(p, 0, 80, exactly(teal)), constant / 4);
    // LAMBERT: the same texture, darker on faces turned from the light.
    const size_t lambert = CountIn(p, 80, 160, foreground);
    EXPECT_GT(lambert, constant / 2);
    EXPECT_LT(CountIn(p, 80, 160, exactly(orange)), lambert / 50);
    EXPECT_GT(CountIn(p, 80, 160, [](const Rgb& c) { return c[0] > 90 && c[0] > 2 * c[2] + 60 && c[1] > c[2]; }),
              lambert / 5);
    // PHONG and BLINN: a white highlight, Blinn's wider at the same shininess.
    const auto white = [](const Rgb& c) { return c[0] > 215 && c[1] > 215 && c[2] > 215; };
    const size_t phong = CountIn(p, 160, 240, white), blinn = CountIn(p, 240, 320, white);
    EXPECT_GT(phong, 0u);
    EXPECT_GT(blinn, 2 * phong);
}

// A white floor seen from above, 40 pixels a unit, world x to the right and
// z downwards, the origin in the middle.
TEST_F(CommonMaterialsOnScreen, LightsShineFromWhereTheirNodesPlaceThem)
{
    const Picture p = Render(kFixtures + "/common-lights.gltf", {"--camera", "file", "-q"});
    const auto at = [&p](double x, double z) { return p.At(int(160 + 40 * x), int(120 + 40 * z)); };
    // Everywhere: the ambient 0.1 and the blue sun 0.3 from straight above.
    const Rgb corner = at(3.5, -2.5);
    EXPECT_TRUE(Near(corner, {25, 25, 102}, 20)) << corner[0] << " " << corner[1] << " " << corner[2];
    // Below the red lamp one unit up: 0.1 + 1 / (1 + 1) of red.
    const Rgb lamp = at(-2, 0);
    EXPECT_TRUE(Near(lamp, {153, 25, 102}, 20)) << lamp[0] << " " << lamp[1] << " " << lamp[2];
    // The red falls off with distance: one and a half units aside, far less.
    EXPECT_LT(at(-2, 1.5)[0], 80);
    // The green spot two units up under its parent at x = 2: full inside
    // its cone of 0.3 radians (0.62 units on the floor), nothing outside.
    EXPECT_GT(at(2, 0)[1], 230);
    EXPECT_GT(at(2, 0.45)[1], 230);
    EXPECT_LT(at(2, 1.0)[1], 50);
    EXPECT_LT(at(0, 0)[1], 50);
}

TEST_F(CommonMaterialsOnScreen, TransparentDoubleSidedQuadBlendsOverTheOpaqueOne)
{
    // 100 pixels a unit: the red quad spans 2 units, the blue one 1, turned
    // to show its back.
    const Picture p = Render(kFixtures + "/common-transparent.gltf", {"--camera", "file", "-q"});
    EXPECT_TRUE(Near(p.At(80, 120), {255, 0, 0}, 10));
    const Rgb mixed = p.At(160, 120);
    EXPECT_TRUE(Near(mixed, {128, 0, 128}, 20)) << mixed[0] << " " << mixed[1] << " " << mixed[2];
}

// 50 pixels a unit, the origin in the middle.
TEST_F(CommonMaterialsOnScreen, LineModesDrawListsLoopsAndStrips)
{
    const Picture p = Render(kFixtures + "/lines.gltf", {"--camera", "file", "-q"});
    const auto shows = [&p](double x, double y, const Rgb& colour) {
        return ShowsAround(p, int(160 + 50 * x), int(120 - 50 * y), 1,
                           [colour](const Rgb& c) { return Near(c, colour, 40); });
    };
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    // LINES: three separate uprights, nothing joining one to the next.
    for (double x : {-2.8, -2.4, -2.0})
        EXPECT_TRUE(shows(x, 0, red)) << x;
    EXPECT_FALSE(shows(-2.6, 0, red));
    // LINE_LOOP: the square's edges, the closing one from the last corner too.
    EXPECT_TRUE(shows(0, -1, green));
    EXPECT_TRUE(shows(-1, 0, green)) << "the loop closes";
    EXPECT_FALSE(shows(0, 0, green));
    // LINE_STRIP from indices: its segments, but it does not close.
    EXPECT_TRUE(shows(1.8, 0, blue));
    EXPECT_TRUE(shows(2.6, 0, blue));
    EXPECT_FALSE(shows(2.5, 0.5, blue)) << "a strip is not a loop";
}

TEST_F(CommonMaterialsOnScreen, QuantizedBoxLooksLikeItsFloatOriginal)
{
    const Picture quantized = Render(kFixtures + "/quantized-box.gltf", {"-q"});
    const Picture original = Render(kFixtures + "/float-box.gltf", {"-q"});
    EXPECT_GT(ForegroundPixels(original, kBackground), size_t(320 * 240 / 20));
    EXPECT_LE(DifferingShare(quantized, original), kDifferingShare);
}

TEST_F(CommonMaterialsOnScreen, BareDepthMaskIsReadWithOneNote)
{
    std::string err;
    const Picture p = Render(kFixtures + "/bare-depth-mask.gltf", {}, &err);
    EXPECT_EQ(err, "vexa-gltf-view: read leniently: " + kFixtures +
                       "/bare-depth-mask.gltf: functions of technique \"lit\" field \"depthMask\" read as [false]\n"
                       "vexa-gltf-view: wrote " + Work("shown.png") + " (1 entities, 1 sub-meshes, 1 draw calls)\n");
    EXPECT_GT(ForegroundPixels(p, kBackground), size_t(320 * 240 / 20));
}

TEST_F(CommonMaterialsOnScreen, ListShowsTheGeneratedTechniques)
{
    const ViewerResult result = Run({kFixtures + "/common-lights.gltf", "--list"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char* line : {"  white: technique KHR_materials_common/LAMBERT (KHR_materials_common LAMBERT), values",
                             "techniques (1):\n  KHR_materials_common/LAMBERT: program KHR_materials_common/LAMBERT/program\n",
                             "u_light1Transform=MODELVIEW", "u_light3FalloffCosine", ", lights 4,"})
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
}

// The real files' own colours: the red box lit from the viewer, the Cesium
// logo's blue and green on the textured one.
TEST_F(CommonMaterialsOnScreen, RealFilesShowTheirColours)
{
    const Picture box = Render(kCommonFiles + "/Box/Box.gltf", {"-q"});
    const auto red = [](const Rgb& c) { return c[0] > 120 && c[1] < 30 && c[2] < 30; };
    EXPECT_GT(CountIn(box, 0, 320, red), size_t(320 * 240 / 10));
    const Picture textured = Render(kCommonFiles + "/BoxTextured/BoxTextured.gltf", {"-q"});
    const auto logoBlue = [](const Rgb& c) { return c[2] > 120 && c[2] > c[0] + 40; };
    const auto logoGreen = [](const Rgb& c) { return c[1] > 70 && c[1] > c[0] + 30 && c[1] > c[2] + 30; };
    EXPECT_GT(CountIn(textured, 0, 320, logoBlue), size_t(320 * 240 / 50));
    EXPECT_GT(CountIn(textured, 0, 320, logoGreen), size_t(320 * 240 / 50));
}

// jointCount skins the generated technique: the cylinder follows its
// animated joints.
TEST_F(CommonMaterialsOnScreen, CommonMaterialSkinFollowsTheJoints)
{
    const std::string model = kCommonFiles + "/RiggedSimple/RiggedSimple.gltf";
    const Picture rest = Render(model, {"-q"});
    const Picture bent = Render(model, {"-q", "--time", "1"});
    const auto green = [](const Rgb& c) { return c[1] > 60 && c[1] > c[0] + 30 && c[1] > c[2] + 30; };
    EXPECT_GT(CountIn(rest, 0, 320, green), size_t(320 * 240 / 40));
    EXPECT_GT(CountIn(bent, 0, 320, green), size_t(320 * 240 / 40));
    EXPECT_GT(DifferingShare(rest, bent), 0.02);
}

} // namespace

#endif
