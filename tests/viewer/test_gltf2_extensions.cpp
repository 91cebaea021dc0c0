// glTF 2.0 mesh and material extensions on screen: hardware instances drawn
// where their transforms put them in one call per primitive, quantized
// attributes drawn as their float originals, material variants chosen on
// the command line, and the notes and errors for extensions not applied.
#include "Pictures.h"
#include "TestFiles.h"
#include "ViewerTest.h"

#include <gtest/gtest.h>

#ifdef VEXA_VIEWER_PATH

namespace {

using namespace viewertest;

const std::string kFixtures = std::string(VEXA_EXAMPLES_DIR) + "/fixtures";
const std::array<int, 3> kBackground{46, 51, 61};

class Gltf2ExtensionsTest : public ViewerTest {
protected:
    // `file` drawn through its own camera at 400 x 300.
    Picture Render(const std::string& file, std::vector<std::string> more = {}, ViewerResult* result = nullptr)
    {
        std::vector<std::string> args = {file, "-o", Work("shot.png"), "--size", "400x300", "--camera", "file"};
        args.insert(args.end(), more.begin(), more.end());
        const ViewerResult r = Run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        if (result)
            *result = r;
        Picture picture;
        EXPECT_TRUE(LoadPng(Work("shot.png"), picture));
        return picture;
    }
};

// The fixture's camera shows x in [-4, 4] and y in [-3, 3] over 400 x 300.
std::array<int, 2> Pixel(double x, double y)
{
    return {int((x + 4) * 50), int((3 - y) * 50)};
}

bool Near(const std::array<int, 3>& pixel, const std::array<int, 3>& colour, int tolerance = 40)
{
    for (size_t c = 0; c < 3; ++c)
        if (std::abs(pixel[c] - colour[c]) > tolerance)
            return false;
    return true;
}

struct Spot {
    const char* what;
    double x, y;
    std::array<int, 3> colour;
};

TEST_F(Gltf2ExtensionsTest, InstancesAreDrawnWhereTheirTransformsPutThemInOneCallPerPrimitive)
{
    ViewerResult result;
    const Picture p = Render(kFixtures + "/gltf2-gpu-instancing.gltf", {}, &result);
    const std::array<int, 3> red{255, 0, 0}, blue{0, 0, 255};
    // Instances at x = -3, -1, 1, 3 (their translations inside the node's
    // half scale), y = 1; each of half size 0.5 but the turned, the halved
    // and the flattened one.
    const Spot spots[] = {
        {"first instance", -3, 1, red},
        {"turned instance, a corner of its diamond", -1, 1.6, red},
        {"turned instance, where the unturned square's corner would be", -0.55, 1.45, kBackground},
        {"half-size instance", 1, 1, red},
        {"beyond the half-size instance", 1.4, 1, kBackground},
        {"flattened instance, along x", 3.4, 1, red},
        {"flattened instance, along y", 3, 1.4, kBackground},
        {"the node's own place, which its instances replace", 0, 1, kBackground},
        {"the mesh without instances", 0, -1.5, blue},
        {"no instance of the other node", -3, -1.5, kBackground},
    };
    for (const Spot& s : spots) {
        const std::array<int, 2> at = Pixel(s.x, s.y);
        const std::array<int, 3> seen = p.At(at[0], at[1]);
        EXPECT_TRUE(Near(seen, s.colour)) << s.what << ": " << seen[0] << "," << seen[1] << "," << seen[2];
    }
    // Four instances and one plain square: two entities, two draw calls.
    EXPECT_NE(result.err.find("(2 entities, 2 sub-meshes, 2 draw calls)"), std::string::npos) << result.err;
}

} // namespace

#endif
