// What glTF 2.0 materials reflect (--environment): the surroundings reach a
// mirror-like metal sphere right side up, from an HDR file read through the
// library, and a file that is no image is bad input naming it.
#include "Pictures.h"
#include "ViewerTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#ifdef VEXA_VIEWER_PATH

namespace {

using namespace viewertest;

const std::string kExamples = VEXA_EXAMPLES_DIR;

using Rgbe = std::array<std::uint8_t, 4>;
constexpr Rgbe kRed = {128, 0, 0, 129}; // radiance (1, 0, 0)
constexpr Rgbe kBlue = {0, 0, 128, 129};

// A Radiance HDR picture of 4 x 4 flat pixels: `above` in the upper half
// (the sky of an equirectangular picture), `below` in the lower.
void WriteSky(const std::string& path, const Rgbe& above, const Rgbe& below)
{
    std::ofstream out(path, std::ios::binary);
    out << "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 4 +X 4\n";
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            out.write(reinterpret_cast<const char*>((y < 2 ? above : below).data()), 4);
}

// The smoothest metal sphere of the example (640 x 480: centre 80, 302,
// radius 50 pixels), a point above and one below its middle.
struct MetalSphere {
    std::array<int, 3> upper;
    std::array<int, 3> lower;
};

class ImageLightingTest : public ViewerTest {
protected:
    // `environment` empty: the default.
    MetalSphere RenderUnder(const std::string& environment)
    {
        std::vector<std::string> args = {kExamples + "/pbr-spheres.glb", "-o", Work("lit.png"), "--size", "640x480",
                                         "--camera", "file", "-q"};
        if (!environment.empty())
            args.insert(args.end(), {"--environment", environment});
        const ViewerResult result = Run(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        Picture picture;
        EXPECT_TRUE(LoadPng(Work("lit.png"), picture));
        return {picture.At(70, 302 - 28), picture.At(70, 302 + 28)};
    }
};

int Sum(const std::array<int, 3>& rgb)
{
    return rgb[0] + rgb[1] + rgb[2];
}

TEST_F(ImageLightingTest, MetalReflectsTheSkyAboveAndTheFloorBelow)
{
    WriteSky(Work("red-above.hdr"), kRed, kBlue);
    WriteSky(Work("blue-above.hdr"), kBlue, kRed);
    const MetalSphere redAbove = RenderUnder("red-above.hdr");
    const MetalSphere blueAbove = RenderUnder("blue-above.hdr");
    EXPECT_GT(redAbove.upper[0], blueAbove.upper[0] + 60);
    EXPECT_LT(redAbove.upper[2], blueAbove.upper[2]);
    EXPECT_LT(redAbove.lower[0], blueAbove.lower[0] - 60);
    EXPECT_GT(redAbove.lower[2], blueAbove.lower[2]);
}

// The studio's sky is brighter than its floor; without an environment the
// ambient term is the same all round.
TEST_F(ImageLightingTest, TheDefaultStudioLightsMetalFromAbove)
{
    const MetalSphere studio = RenderUnder("");
    const MetalSphere none = RenderUnder("none");
    EXPECT_GT(Sum(studio.upper), Sum(studio.lower) + 90);
    EXPECT_LT(std::abs(Sum(none.upper) - Sum(none.lower)), 40);
}

TEST_F(ImageLightingTest, AnEnvironmentThatIsNoImageIsBadInputNamingIt)
{
    {
        std::ofstream cut(Work("cut.hdr"), std::ios::binary);
        cut << "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 64 +X 64\n" << std::string(40, '\x7f');
    }
    for (const char* file : {"cut.hdr", "missing.hdr"}) {
        const ViewerResult result = Run({kExamples + "/pbr-spheres.glb", "-o", Work("lit.png"), "--size", "64x48",
                                         "--environment", file});
        EXPECT_EQ(result.exitCode, 2) << file;
        EXPECT_EQ(result.err.find(std::string("vexa-gltf-view: ") + file + ": the environment"), 0u)
            << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

// A model without glTF 2.0 materials reads no environment file and says so.
TEST_F(ImageLightingTest, AnEnvironmentNoMaterialTakesChangesNothingAndIsNamed)
{
    const ViewerResult result = Run({kExamples + "/textured-box/textured-box.gltf", "-o", Work("box.png"), "--size",
                                     "64x48", "--environment", "missing.hdr"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("note: no material takes light from its surroundings"), std::string::npos)
        << result.err;
}

} // namespace

#endif
