// The glTF 2.0 material extensions on screen, on the generator's rows of
// spheres (examples/fixtures/gltf2-*.glb, their pictures among the golden
// ones): each extension's factor changes what its description says it
// changes, and a specular-glossiness material draws as its
// metallic-roughness equal.
#include "Pictures.h"
#include "ViewerTest.h"

#include <gtest/gtest.h>

#include <functional>

#ifdef VEXA_VIEWER_PATH

namespace {

using namespace viewertest;

const std::string kFixtures = std::string(VEXA_EXAMPLES_DIR) + "/fixtures/";

constexpr int kWidth = 320, kHeight = 240;

// Where the generator's row of `columns` spheres (radius 1, 2.4 apart)
// shows sphere `column`.
struct SphereSpot {
    int x, y, radius;
};

SphereSpot SpotOf(int column, int columns)
{
    const double xmag = columns * 1.2 + 0.3; // the camera's half width
    const double scale = kWidth / 2 / xmag;
    return {int(kWidth / 2 + (column - (columns - 1) / 2.0) * 2.4 * scale), kHeight / 2, int(scale)};
}

int Sum(const std::array<int, 3>& rgb)
{
    return rgb[0] + rgb[1] + rgb[2];
}

using Measure = std::function<int(const Picture&, const SphereSpot&)>;

// The mean of the channel sums over the sphere's disc.
int MeanBrightness(const Picture& p, const SphereSpot& s)
{
    const int r = s.radius - 2;
    long sum = 0, count = 0;
    for (int y = s.y - r; y <= s.y + r; ++y)
        for (int x = s.x - r; x <= s.x + r; ++x)
            if ((x - s.x) * (x - s.x) + (y - s.y) * (y - s.y) <= r * r) {
                sum += Sum(p.At(x, y));
                ++count;
            }
    return int(sum / count);
}

int CentreBrightness(const Picture& p, const SphereSpot& s)
{
    return Sum(p.At(s.x, s.y));
}

int CentreRed(const Picture& p, const SphereSpot& s)
{
    return p.At(s.x, s.y)[0];
}

int CentreRedOverGreen(const Picture& p, const SphereSpot& s)
{
    const std::array<int, 3> rgb = p.At(s.x, s.y);
    return rgb[0] - rgb[1];
}

// Just inside the silhouette on the left, where the view grazes the surface.
int RimBrightness(const Picture& p, const SphereSpot& s)
{
    return Sum(p.At(s.x - s.radius * 9 / 10, s.y));
}

struct OrderCase {
    const char* fixture;
    int columns;
    const char* what;
    Measure measure;
    std::vector<int> rising; // columns in the order the measure rises
};

const std::vector<OrderCase>& OrderCases()
{
    static const std::vector<OrderCase> cases = {
        {"gltf2-ior.glb", 4, "a higher index of refraction reflects more", MeanBrightness, {0, 2, 3}},
        {"gltf2-reflectance-layer.glb", 5, "the specular factor scales the reflection", MeanBrightness, {0, 1, 2}},
        {"gltf2-emissive-strength.glb", 3, "the strength scales the emission", CentreRed, {1, 0, 2}},
        {"gltf2-clearcoat.glb", 4, "a smooth coat reflects over a rough base", MeanBrightness, {0, 1}},
        {"gltf2-clearcoat.glb", 4, "a rough coat reflects too", MeanBrightness, {0, 2}},
        {"gltf2-sheen.glb", 4, "sheen brightens where the view grazes", RimBrightness, {0, 2}},
        {"gltf2-transmission.glb", 4, "light passes instead of scattering from the white base", CentreBrightness,
         {2, 1, 0}},
        {"gltf2-volume.glb", 4, "a shorter attenuation distance tints more", CentreRedOverGreen, {0, 1, 2}},
    };
    return cases;
}

class MaterialExtensionsTest : public ViewerTest {
protected:
    Picture Render(const std::string& fixture, const std::vector<std::string>& options = {})
    {
        std::vector<std::string> args = {kFixtures + fixture, "-o", Work("spheres.png"), "--size",
                                         std::to_string(kWidth) + "x" + std::to_string(kHeight), "--camera", "file",
                                         "-q"};
        args.insert(args.end(), options.begin(), options.end());
        const ViewerResult result = Run(args);
        EXPECT_EQ(result.exitCode, 0) << fixture << ": " << result.err;
        EXPECT_EQ(result.err, "") << fixture;
        Picture picture;
        EXPECT_TRUE(LoadPng(Work("spheres.png"), picture)) << fixture;
        return picture;
    }
};

TEST_F(MaterialExtensionsTest, EachFactorChangesWhatItsExtensionDescribes)
{
    for (const OrderCase& c : OrderCases()) {
        const Picture picture = Render(c.fixture);
        if (picture.rgb.empty())
            continue;
        for (size_t i = 1; i < c.rising.size(); ++i) {
            const int lower = c.measure(picture, SpotOf(c.rising[i - 1], c.columns));
            const int higher = c.measure(picture, SpotOf(c.rising[i], c.columns));
            EXPECT_GT(higher, lower + 8) << c.fixture << ": " << c.what << " (column " << c.rising[i]
                                         << " against column " << c.rising[i - 1] << ")";
        }
    }
}

// Diffuse and specular colours, glossiness for roughness: the same surface
// under the same light, each shown with the other's layers hidden.
TEST_F(MaterialExtensionsTest, SpecularGlossinessDrawsAsItsMetallicRoughnessEqual)
{
    const std::string stem = "gltf2-gloss-workflow-twins/";
    auto hiding = [&stem](const char* prefix) {
        std::vector<std::string> options;
        for (const char* sphere : {"dielectric", "metal_sharp", "metal_blurred"})
            options.insert(options.end(), {"--hide-layer", stem + prefix + sphere});
        return options;
    };
    for (const char* environment : {"", "none"}) {
        std::vector<std::string> shown[2] = {hiding("mr_"), hiding("sg_")};
        Picture pictures[2];
        for (int i = 0; i < 2; ++i) {
            if (*environment)
                shown[i].insert(shown[i].end(), {"--environment", environment});
            pictures[i] = Render("gltf2-gloss-workflow-twins.glb", shown[i]);
        }
        EXPECT_LE(DifferingShare(pictures[0], pictures[1]), kDifferingShare) << "environment " << environment;
        EXPECT_GT(BrightestIn(pictures[0], kWidth / 2, kHeight / 2, 30), 3 * 150) << "the spheres are drawn";
    }
}

} // namespace

#endif
