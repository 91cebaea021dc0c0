// Mirrored placements: a node whose transform reflects (a negative
// determinant) must draw exactly as the mirrored mesh placed plainly, with
// one-sided faces still facing the camera. CAD assemblies are full of such
// parts.
#include "MeshTestSupport.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cmath>

namespace {

using namespace meshtest;

// An L of a red square and a green triangle, neither symmetric about an axis,
// wound so that their front faces look at the camera on +Z.
struct Part {
    std::vector<AcGePoint3d> corners;
    std::vector<unsigned short> indices;
    const char* material;
};

const std::vector<Part>& Shape()
{
    static const std::vector<Part> parts = {
        {{{0.2, 0.1, 0}, {0.5, 0.1, 0}, {0.5, 0.4, 0}, {0.2, 0.4, 0}}, {0, 1, 2, 0, 2, 3}, "mirror-red"},
        {{{-0.6, -0.6, 0}, {0.1, -0.6, 0}, {-0.6, 0.0, 0}}, {0, 1, 2}, "mirror-green"},
    };
    return parts;
}

double Determinant3(const AcGeMatrix3d& m)
{
    const auto& e = m.entry;
    return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) - e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
           e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

AcGeMatrix3d Scaling(double x, double y, double z)
{
    AcGeMatrix3d m;
    m.entry[0][0] = x;
    m.entry[1][1] = y;
    m.entry[2][2] = z;
    return m;
}

AcGeMatrix3d TurnAboutZ(double degrees)
{
    const double a = degrees * M_PI / 180.0;
    AcGeMatrix3d m;
    m.entry[0][0] = std::cos(a);
    m.entry[0][1] = -std::sin(a);
    m.entry[1][0] = std::sin(a);
    m.entry[1][1] = std::cos(a);
    return m;
}

class MirroredEntityTest : public MeshTest {
protected:
    void SetUp() override
    {
        MeshTest::SetUp();
        // Back faces culled: a mirror drawn turned instead, or a reflection
        // without the culling flipped, shows nothing.
        Material("mirror-red", kRed, Ogre::CULL_CLOCKWISE);
        Material("mirror-green", kGreen, Ogre::CULL_CLOCKWISE);
    }

    // The shape with every corner moved by `transform`; a reflection turns
    // the winding, so the triangles are turned back to keep facing the camera.
    void BuildShape(const std::string& name, const AcGeMatrix3d& transform)
    {
        const bool reflects = Determinant3(transform) < 0;
        CCreateGLTFObj::BeginMesh(Mesh(name).c_str());
        for (const Part& part : Shape()) {
            PositionDataArray vertices;
            for (AcGePoint3d corner : part.corners) {
                corner.transformBy(transform);
                vertices.append(Vertex(corner.x, corner.y, corner.z));
            }
            IndexArray indices;
            for (size_t i = 0; i < part.indices.size(); i += 3)
                for (size_t k = 0; k < 3; ++k)
                    indices.append(part.indices[i + (reflects ? 2 - k : k)]);
            ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh(vertices, indices, AcGePoint3d(), part.material));
        }
        CCreateGLTFObj::EndMesh();
    }

    void Place(const std::string& mesh, const AcGeMatrix3d& transform)
    {
        CString entity;
        ASSERT_TRUE(CCreateGLTFObj::CreateEntity(AcGePoint3d(), mesh.c_str(), "mirror-layer", "mirror-node",
                                                 transform, 0, 1.0, false, entity, 1));
    }
};

TEST_F(MirroredEntityTest, AReflectingPlacementDrawsAsTheMirroredMesh)
{
    ASSERT_TRUE(engine().scene->getFlipCullingOnNegativeScale()) << "the scene manager's default, which this relies on";
    BuildShape("mirror-shape", AcGeMatrix3d());

    struct Case {
        const char* what;
        AcGeMatrix3d transform;
        bool moved; // placed plainly first, then moved by UpdateEntity
    } const cases[] = {
        {"scale (-1, 1, 1)", Scaling(-1, 1, 1), false},
        {"scale (1, -1, 1), moved there", Scaling(1, -1, 1), true},
        {"scale (-2, 0.5, 1), moved by (-0.2, 0.3)", AcGeMatrix3d::translation(-0.2, 0.3, 0) * Scaling(-2, 0.5, 1),
         false},
        {"turned 30 degrees, scaled (-0.8, 1.2, 1), moved by (0.1, -0.1)",
         AcGeMatrix3d::translation(0.1, -0.1, 0) * TurnAboutZ(30) * Scaling(-0.8, 1.2, 1), false},
        {"mirrored across x = y, moved there", AcGeMatrix3d::translation(0, 0.1, 0) * [] {
             AcGeMatrix3d swap = Scaling(0, 0, 1);
             swap.entry[0][1] = swap.entry[1][0] = 1;
             return swap;
         }(), true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine().ClearScene();
        if (c.moved) {
            Place("mirror-shape", AcGeMatrix3d());
            ASSERT_TRUE(CCreateGLTFObj::UpdateEntity(AcGePoint3d(), "mirror-layer", "mirror-node", c.transform));
        } else {
            Place("mirror-shape", c.transform);
        }
        const vexatest::Frame placed = engine().Render();

        engine().ClearScene();
        const std::string reference = "mirror-reference-" + std::to_string(index++);
        BuildShape(reference, c.transform);
        Place(reference, AcGeMatrix3d());
        const vexatest::Frame expected = engine().Render();

        EXPECT_GT(expected.CountMatching(kRed), 500);
        EXPECT_GT(expected.CountMatching(kGreen), 1000);
        EXPECT_EQ(placed.CountMatching(kRed), expected.CountMatching(kRed));
        EXPECT_EQ(placed.CountMatching(kGreen), expected.CountMatching(kGreen));
        // Only the rasterisation of edges may tell the two apart.
        EXPECT_LE(placed.CountDifferingFrom(expected), 8);
    }
}

TEST_F(MirroredEntityTest, MovingOffAMirrorDrawsThePlainShapeAgain)
{
    BuildShape("mirror-shape", AcGeMatrix3d());
    Place("mirror-shape", AcGeMatrix3d());
    const vexatest::Frame plain = engine().Render();

    ASSERT_TRUE(CCreateGLTFObj::UpdateEntity(AcGePoint3d(), "mirror-layer", "mirror-node", Scaling(-1, 1, 1)));
    EXPECT_GT(engine().Render().CountDifferingFrom(plain), 1000);
    ASSERT_TRUE(CCreateGLTFObj::UpdateEntity(AcGePoint3d(), "mirror-layer", "mirror-node", AcGeMatrix3d()));
    EXPECT_EQ(engine().scene->getSceneNode("mirror-node")->getScale(), Ogre::Vector3::UNIT_SCALE);
    EXPECT_EQ(engine().Render().CountDifferingFrom(plain), 0);
}

} // namespace
