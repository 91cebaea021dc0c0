// One-call manual objects under the node "GLTF": what they draw and where,
// how indices become triangles, and creation by name.
#include "MeshTestSupport.h"

#include <OgreManualObject.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace {

using namespace meshtest;

// The tests look at a created object in two ways: by rendered pixels, for placement and shape, and
// through the scene manager, for node, bounds and sections. Object() needs the name of an existing
// object, since Ogre throws for an unknown one.
class CreateObjTest : public MeshTest {
protected:
    Ogre::ManualObject* Object(const CString& name) { return engine().scene->getManualObject(name.GetString()); }
};

TEST_F(CreateObjTest, TriangleAppearsWhereItsVerticesPlusBasePointPutIt)
{
    const std::string red = Material("createobj-red", kRed);
    // A triangle near the origin, moved into the upper right quarter by the
    // base point.
    const PositionDataArray vertices = Vertices({Vertex(-0.3, -0.3), Vertex(0.3, -0.3), Vertex(0.0, 0.3)});
    // Left empty so that the library generates a name.
    CString name;
    ASSERT_TRUE(CCreateGLTFObj::CreateObj(vertices, Indices({0, 1, 2}), AcGePoint3d(0.5, 0.5, 0.0), red.c_str(), name));

    const vexatest::Frame frame = engine().Render();
    // With the base point added the corners are (0.2, 0.2), (0.8, 0.2) and (0.5, 0.8).
    EXPECT_TRUE(vexatest::Near(ColourAt(frame, {0.5f, 0.4f, 0.0f}), kRed)) << "inside the moved triangle";
    EXPECT_TRUE(vexatest::Near(ColourAt(frame, {0.0f, -0.1f, 0.0f}), kBlack)) << "where it would be without the base";
    // This point is a corner of the triangle's bounding box but lies left of the edge from (0.2,
    // 0.2) to (0.5, 0.8), so a filled rectangle would fail here.
    EXPECT_TRUE(vexatest::Near(ColourAt(frame, {0.2f, 0.8f, 0.0f}), kBlack)) << "outside its slanted edge";
    EXPECT_GT(frame.CountMatching(kRed), 1000);
}

TEST_F(CreateObjTest, LivesUnderTheGLTFNodeWithAbsolutePositions)
{
    CString name = "createobj-absolute";
    const PositionDataArray vertices = Vertices({Vertex(1, 2, 3), Vertex(2, 2, 3), Vertex(1, 4, 5)});
    // The test creates no material called "none" and renders nothing; creation has to succeed
    // anyway.
    ASSERT_TRUE(CCreateGLTFObj::CreateObj(vertices, Indices({0, 1, 2}), AcGePoint3d(10, 20, 30), "none", name));

    Ogre::ManualObject* object = Object(name);
    ASSERT_NE(object->getParentSceneNode(), nullptr);
    EXPECT_EQ(object->getParentSceneNode()->getName(), "GLTF");
    EXPECT_EQ(object->getParentSceneNode()->getParent(), engine().scene->getRootSceneNode());
    // An object's box is in its own coordinates, so the base point must have been added to the
    // vertices themselves: (1, 2, 3) + (10, 20, 30) = (11, 22, 33).
    EXPECT_EQ(object->getBoundingBox().getMinimum(), Ogre::Vector3(11, 22, 33));
    EXPECT_EQ(object->getBoundingBox().getMaximum(), Ogre::Vector3(12, 24, 35));

    // A second object joins the same node.
    CString second = "createobj-absolute-2";
    ASSERT_TRUE(CCreateGLTFObj::CreateObj(vertices, Indices({0, 1, 2}), AcGePoint3d(), "none", second));
    EXPECT_EQ(Object(second)->getParentSceneNode(), object->getParentSceneNode());
}

TEST_F(CreateObjTest, IndicesAreReadInWholeTriples)
{
    const std::string green = Material("createobj-green", kGreen);
    // The expected count is the number of indices rounded down to a multiple of three: 7 gives 6
    // and 5 gives 3.
    struct Case {
        std::initializer_list<unsigned short> indices;
        size_t indexCount;
    } cases[] = {
        {{0, 1, 2, 0, 2, 3, 1}, 6}, // the seventh index is ignored
        {{0, 1, 2, 0, 2}, 3},
        {{0, 1, 2, 0, 2, 3}, 6},
    };
    for (const Case& c : cases) {
        // Empty in each round, so a new object is made. A name kept from the round before would
        // return the earlier object unchanged.
        CString name;
        ASSERT_TRUE(CCreateGLTFObj::CreateObj(SquareVertices(0, 0, 0.5), Indices(c.indices), AcGePoint3d(),
                                              green.c_str(), name));
        const Ogre::RenderOperation* op = Object(name)->getSections().at(0)->getRenderOperation();
        ASSERT_TRUE(op->useIndexes);
        EXPECT_EQ(op->indexData->indexCount, c.indexCount) << c.indices.size() << " indices";
    }
    // Removes the squares from the loop, which would otherwise cover the same pixels and hide a
    // missing triangle.
    engine().ClearScene();

    // On screen: 4 vertices and 7 indices fill the whole square.
    CString name;
    ASSERT_TRUE(CCreateGLTFObj::CreateObj(SquareVertices(0, 0, 0.5), Indices({0, 1, 2, 0, 2, 3, 1}), AcGePoint3d(),
                                          green.c_str(), name));
    const vexatest::Frame frame = engine().Render();
    // The triangles share the diagonal from the lower left to the upper right corner, and the two
    // probes lie on opposite sides of it.
    EXPECT_TRUE(vexatest::Near(ColourAt(frame, {0.3f, -0.3f, 0.0f}), kGreen)) << "first triangle";
    EXPECT_TRUE(vexatest::Near(ColourAt(frame, {-0.3f, 0.3f, 0.0f}), kGreen)) << "second triangle";
}

TEST_F(CreateObjTest, GeneratedNameIsWrittenBackAndCreationIsIdempotentByName)
{
    const std::string red = Material("createobj-idem", kRed);
    CString name;
    ASSERT_TRUE(CCreateGLTFObj::CreateObj(SquareVertices(0, 0, 0.2), SquareIndices(), AcGePoint3d(), red.c_str(), name));
    ASSERT_FALSE(name.IsEmpty());
    ASSERT_TRUE(engine().scene->hasManualObject(name.GetString()));
    Ogre::ManualObject* first = Object(name);
    // A copy, so it can be compared after the second call.
    const Ogre::AxisAlignedBox box = first->getBoundingBox();

    // The same name again: true, and the object stays as it was.
    const CString given = name;
    // Position, size and material all differ from the first call, so anything that was applied
    // would show in the checks below.
    ASSERT_TRUE(CCreateGLTFObj::CreateObj(SquareVertices(0.5, 0.5, 0.4), SquareIndices(), AcGePoint3d(), "other",
                                          name));
    EXPECT_EQ(name, given);
    EXPECT_EQ(Object(name), first);
    EXPECT_EQ(first->getBoundingBox(), box);
    // One section means that the new geometry wasn't appended to the old object either.
    EXPECT_EQ(first->getSections().size(), 1u);
    EXPECT_EQ(first->getSections()[0]->getMaterialName(), red);

    // A caller's name is used as given and left unchanged.
    CString chosen = "createobj-chosen";
    ASSERT_TRUE(CCreateGLTFObj::CreateObj(SquareVertices(0, 0, 0.2), SquareIndices(), AcGePoint3d(), red.c_str(), chosen));
    EXPECT_STREQ(chosen, "createobj-chosen");
    EXPECT_TRUE(engine().scene->hasManualObject("createobj-chosen"));
}

TEST_F(CreateObjTest, WithoutSceneManagerNothingIsBuilt)
{
    // Takes the scene manager away from the library. The engine's own scene remains and can be
    // inspected afterwards.
    engine().ClearContext();
    CString name;
    EXPECT_FALSE(CCreateGLTFObj::CreateObj(SquareVertices(0, 0, 0.2), SquareIndices(), AcGePoint3d(), "m", name));
    // A failed call must not write back a generated name.
    EXPECT_TRUE(name.IsEmpty());
    engine().HandOverContext();
    // The failed call left no parent node behind either.
    EXPECT_FALSE(engine().scene->hasSceneNode("GLTF"));
}

} // namespace
