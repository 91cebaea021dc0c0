// What a glTF sampler, technique and node tell the engine beyond geometry,
// through the whole viewer: both wrap modes of every sampler, a technique's
// own blending, and mirrored nodes (examples/fixtures, written by the
// generator's StateFixtures).
#include "Pictures.h"
#include "ViewerTest.h"

#include <gtest/gtest.h>

#ifdef VEXA_VIEWER_PATH

namespace {

using namespace viewertest;
using Rgb = std::array<int, 3>;

const std::string kFixtures = std::string(VEXA_EXAMPLES_DIR) + "/fixtures";
const std::string kGolden = VEXA_GOLDEN_DIR;

bool Near(const Rgb& a, const Rgb& b, int tolerance)
{
    for (size_t c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > tolerance)
            return false;
    return true;
}

std::string Text(const Rgb& c)
{
    return std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]);
}

class StatesAndMirrors : public ViewerTest {
protected:
    Picture Render(const std::string& model, std::vector<std::string> options)
    {
        std::vector<std::string> args = {model, "-o", Work("shown.png"), "--size", "320x240", "-q"};
        args.insert(args.end(), options.begin(), options.end());
        const ViewerResult result = Run(args);
        EXPECT_EQ(result.exitCode, 0) << model << ": " << result.err;
        EXPECT_EQ(result.err, "") << model;
        Picture picture;
        EXPECT_TRUE(LoadPng(Work("shown.png"), picture)) << model;
        return picture;
    }
};

TEST_F(StatesAndMirrors, FixturesMatchTheirReferencePictures)
{
    const struct {
        const char* reference;
        const char* model;
        std::vector<std::string> options;
    } cases[] = {
        {"fixture-wrap-and-mirror.png", "wrap-and-mirror.gltf", {"--camera", "file"}},
        {"fixture-gltf2-wrap-and-mirror.png", "gltf2-wrap-and-mirror.gltf", {"--camera", "file"}},
        // The fitted view takes the mirrored part in where it is drawn.
        {"fixture-wrap-and-mirror-fitted.png", "wrap-and-mirror.gltf", {}},
        {"fixture-additive-technique.png", "additive-technique.gltf", {"--camera", "file", "--background", "0,0,0"}},
    };
    for (const auto& c : cases) {
        Render(kFixtures + "/" + c.model, c.options);
        ExpectMatchesReference(Work("shown.png"), kGolden + "/" + c.reference);
    }
}

// 320 x 240 pixels over 8.8 x 6.6 units, the origin in the middle.
Rgb At(const Picture& p, double x, double y)
{
    const double perUnit = 320.0 / 8.8;
    return p.At(int(160 + perUnit * x), int(120 - perUnit * y));
}

void ExpectEachDirectionsMode(const Picture& p)
{
    // At coordinates 1.6 repeat gives texel 2 (170), mirrored repeat texel 1
    // (85) and clamping texel 3 (255); at -0.4 clamping gives texel 0.
    const struct {
        const char* what;
        double centre;
        Rgb atPastTheEnd, beforeTheStart; // (1.6, 1.6) and (-0.4, -0.4)
    } quads[] = {
        {"repeat, clamp", -3.3, {170, 255, 64}, {170, 0, 64}},
        {"clamp, repeat", -1.1, {255, 170, 64}, {0, 170, 64}},
        {"mirrored repeat, clamp", 1.1, {85, 255, 64}, {85, 0, 64}},
        {"repeat, mirrored repeat", 3.3, {170, 85, 64}, {170, 85, 64}},
    };
    const auto shown = [&p](double centre, double u, double v) {
        return At(p, centre - 0.9 + 1.8 * (u + 1) / 3, 1.4 + 0.9 - 1.8 * (v + 1) / 3);
    };
    for (const auto& q : quads) {
        SCOPED_TRACE(q.what);
        const Rgb end = shown(q.centre, 1.6, 1.6), start = shown(q.centre, -0.4, -0.4);
        EXPECT_TRUE(Near(end, q.atPastTheEnd, 8)) << Text(end);
        EXPECT_TRUE(Near(start, q.beforeTheStart, 8)) << Text(start);
    }
}

void ExpectMirrorImage(const Picture& p)
{
    // Below y = -0.5 the picture is its own mirror image about x = 0.
    const int top = 120 + 19;
    int red = 0, green = 0, asymmetric = 0;
    for (int y = top; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const Rgb left = p.At(x, y), right = p.At(p.width - 1 - x, y);
            asymmetric += Near(left, right, 24) ? 0 : 1;
            if (x < p.width / 2) {
                red += left[0] > 200 && left[1] < 120 ? 1 : 0;
                green += left[1] > 180 && left[0] < 130 ? 1 : 0;
            }
        }
    EXPECT_GT(red, 800) << "the mirrored red square, one-sided, faces the camera";
    EXPECT_GT(green, 800);
    EXPECT_LE(asymmetric, 20);
}

// The glTF 1.0 fixture and its 2.0 twin: both readings reach the engine alike.
const char* const kWrapAndMirror[] = {"wrap-and-mirror.gltf", "gltf2-wrap-and-mirror.gltf"};

TEST_F(StatesAndMirrors, EachQuadWrapsEachDirectionByItsOwnMode)
{
    for (const char* model : kWrapAndMirror) {
        SCOPED_TRACE(model);
        ExpectEachDirectionsMode(Render(kFixtures + "/" + model, {"--camera", "file"}));
    }
}

TEST_F(StatesAndMirrors, AMirroredNodeDrawsTheMirrorImageOfItsMesh)
{
    for (const char* model : kWrapAndMirror) {
        SCOPED_TRACE(model);
        ExpectMirrorImage(Render(kFixtures + "/" + model, {"--camera", "file"}));
    }
}

TEST_F(StatesAndMirrors, AnAdditiveTechniqueAddsToWhatLiesBehind)
{
    const Picture p = Render(kFixtures + "/additive-technique.gltf", {"--camera", "file", "--background", "0,0,0"});
    // 320 x 240 pixels over 4.8 x 3.6 units: grey alone, grey plus (0.2,
    // 0.3, 0.5), and the added colour over the black background.
    const Rgb grey = p.At(40, 120), sum = p.At(160, 120), added = p.At(280, 120);
    EXPECT_TRUE(Near(grey, {102, 102, 102}, 4)) << Text(grey);
    EXPECT_TRUE(Near(sum, {153, 178, 229}, 4)) << Text(sum);
    EXPECT_TRUE(Near(added, {51, 76, 128}, 4)) << Text(added);
}

} // namespace

#endif
