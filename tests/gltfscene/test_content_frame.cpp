// Where the content's own coordinates lie in the scene: a host that knows a
// place by the tileset's coordinates (a camera path, a site's survey) finds
// it in the scene through ContentToScene.
#include "SceneFixture.h"

#include <cmath>

namespace vexatest {
namespace {

const std::string kTileset = std::string(VEXA_REALTILES_DIR) + "/Tilesets/Tileset/tileset.json";
const std::string kBox = std::string(VEXA_REALFILES_DIR) + "/Box/Box.gltf";

using Point = std::array<double, 3>;

// A point on the WGS84 ellipsoid's normal, `height` metres above it, in
// earth-centred coordinates.
Point EarthCentred(double longitude, double latitude, double height)
{
    const double a = 6378137.0, e2 = 6.69437999014e-3;
    const double n = a / std::sqrt(1 - e2 * std::sin(latitude) * std::sin(latitude));
    return {(n + height) * std::cos(latitude) * std::cos(longitude),
            (n + height) * std::cos(latitude) * std::sin(longitude), (n * (1 - e2) + height) * std::sin(latitude)};
}

Point Transformed(const std::array<double, 16>& m, const Point& p)
{
    return {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12], m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
            m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]};
}

class ContentFrame : public GltfSceneTest {};

// The tileset's root region (about 400 m a side, 0 to 88 m high) lands
// about the scene's origin with its heights along +Y.
TEST_F(ContentFrame, ATilesetOnTheEarthStandsAtTheOriginWithItsUpAlongY)
{
    vexa::GltfScene scene(engine().scene);
    ASSERT_TRUE(scene.Open(kTileset).Ok());
    const std::array<double, 16> toScene = scene.ContentToScene();
    const double west = -1.3197209591796106, south = 0.6988424218, east = -1.3196390408203893, north = 0.6989055782;
    const double longitude = (west + east) / 2, latitude = (south + north) / 2;
    const Point ground = Transformed(toScene, EarthCentred(longitude, latitude, 0));
    const Point roof = Transformed(toScene, EarthCentred(longitude, latitude, 88));
    EXPECT_NEAR(roof[1] - ground[1], 88, 0.01);
    EXPECT_NEAR(roof[0] - ground[0], 0, 0.01);
    EXPECT_NEAR(roof[2] - ground[2], 0, 0.01);
    for (const Point& corner : {EarthCentred(west, south, 0), EarthCentred(east, north, 88)}) {
        const Point p = Transformed(toScene, corner);
        EXPECT_LT(std::hypot(p[0], p[2]), 400) << p[0] << "," << p[2];
        EXPECT_GT(std::hypot(p[0], p[2]), 150) << p[0] << "," << p[2];
        EXPECT_LT(std::abs(p[1]), 100) << p[1];
    }
    scene.Close();
    EXPECT_EQ(scene.ContentToScene(), (std::array<double, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

TEST_F(ContentFrame, AGltfFileIsShownInItsOwnCoordinates)
{
    vexa::GltfScene scene(engine().scene);
    ASSERT_TRUE(scene.Open(kBox).Ok());
    EXPECT_EQ(scene.ContentToScene(), (std::array<double, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

} // namespace
} // namespace vexatest
