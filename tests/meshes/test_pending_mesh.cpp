// Assembling meshes with BeginMesh / CreateSubMesh / EndMesh: the meshes they
// make, the states of the form, and a host that clears its scene or context
// while a mesh is under construction.
#include "MeshTestSupport.h"

#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreMesh.h>
#include <OgreSceneManager.h>
#include <OgreSubMesh.h>

namespace {

using namespace meshtest;

// The three construction calls are static and share one pending mesh, so the tests judge that
// state from outside: the number of manual objects shows whether something is being collected, and
// the mesh manager shows whether EndMesh delivered.
class PendingMeshTest : public MeshTest {
protected:
    // Counts every manual object of the scene manager, whoever made it, so the exact counts below
    // hold only while a test adds none of its own.
    size_t ManualObjectCount()
    {
        return engine().scene->getMovableObjects(Ogre::ManualObjectFactory::FACTORY_TYPE_NAME).size();
    }
    bool MeshExists(const std::string& name) { return Ogre::MeshManager::getSingleton().resourceExists(name); }
    Ogre::MeshPtr GetMesh(const std::string& name) { return Ogre::MeshManager::getSingleton().getByName(name); }
    // Hands back the result of CreateSubMesh, so a refused sub-mesh shows as false.
    bool AddSquare(const char* material, double cx = 0.0)
    {
        return CCreateGLTFObj::CreateSubMesh(SquareVertices(cx, 0, 0.3), SquareIndices(), AcGePoint3d(), material);
    }
    void PlaceAtOrigin(const std::string& mesh, const std::string& node)
    {
        CString entity;
        ASSERT_TRUE(CCreateGLTFObj::CreateEntity(AcGePoint3d(), mesh.c_str(), "pending-layer", node.c_str(),
                                                 AcGeMatrix3d::kIdentity, 0, 1.0, false, entity, 1));
    }
};

TEST_F(PendingMeshTest, TwoSubMeshesWithTwoMaterialsShowBothColours)
{
    const std::string red = Material("pending-red", kRed);
    const std::string green = Material("pending-green", kGreen);
    // Half a side is 0.3, so the squares cover x from -0.8 to -0.2 and from 0.2 to 0.8. The gap
    // between them is why the pixel at x = 0 must stay black.
    BuildMesh("pending-two", {{SquareVertices(-0.5, 0, 0.3), red}, {SquareVertices(0.5, 0, 0.3), green}});

    Ogre::MeshPtr mesh = GetMesh("pending-two");
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getNumSubMeshes(), 2u);
    EXPECT_EQ(mesh->getSubMesh(0)->getMaterialName(), red);
    EXPECT_EQ(mesh->getSubMesh(1)->getMaterialName(), green);
    EXPECT_EQ(ManualObjectCount(), 0u) << "the collecting object is destroyed";

    PlaceAtOrigin("pending-two", "pending-node");
    const vexatest::Frame frame = engine().Render();
    EXPECT_TRUE(vexatest::Near(ColourAt(frame, {-0.5f, 0.0f, 0.0f}), kRed));
    EXPECT_TRUE(vexatest::Near(ColourAt(frame, {0.5f, 0.0f, 0.0f}), kGreen));
    EXPECT_TRUE(vexatest::Near(ColourAt(frame, {0.0f, 0.0f, 0.0f}), kBlack));
}

TEST_F(PendingMeshTest, EachSubMeshHasItsOwnBasePoint)
{
    CCreateGLTFObj::BeginMesh(Mesh("pending-base").c_str());
    // The base point is added to the vertices of its own sub-mesh only. The first square covers x
    // 9 to 11 and y -1 to 1, the second x -1 to 1 and y -11 to -9, which together give the corners
    // (-1, -11) and (11, 1). Were the first base point kept for the second square, the least x
    // would be 9.
    ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh(SquareVertices(0, 0, 1), SquareIndices(), AcGePoint3d(10, 0, 0), "a"));
    ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh(SquareVertices(0, 0, 1), SquareIndices(), AcGePoint3d(0, -10, 0), "b"));
    CCreateGLTFObj::EndMesh();
    Ogre::MeshPtr mesh = GetMesh("pending-base");
    ASSERT_TRUE(mesh);
    // The engine pads mesh bounds by a small fraction.
    EXPECT_TRUE(mesh->getBounds().getMinimum().positionEquals(Ogre::Vector3(-1, -11, 0), 0.2f));
    EXPECT_TRUE(mesh->getBounds().getMaximum().positionEquals(Ogre::Vector3(11, 1, 0), 0.2f));
}

TEST_F(PendingMeshTest, OutsideABracketNothingHappens)
{
    EXPECT_FALSE(AddSquare("m"));
    CCreateGLTFObj::EndMesh();
    EXPECT_EQ(ManualObjectCount(), 0u);

    // An empty name: an object is made, but sub-meshes are refused and
    // EndMesh makes no mesh.
    CCreateGLTFObj::BeginMesh("");
    EXPECT_EQ(ManualObjectCount(), 1u);
    EXPECT_FALSE(AddSquare("m"));
    CCreateGLTFObj::EndMesh();
    // EndMesh leaves the empty-named object in the scene; it takes the next BeginMesh to destroy
    // it, or the last count of this test would be 1.
    EXPECT_EQ(ManualObjectCount(), 1u);

    // A proper bracket afterwards works, and the empty-named object is gone.
    CCreateGLTFObj::BeginMesh(Mesh("pending-after-empty").c_str());
    EXPECT_TRUE(AddSquare("m"));
    CCreateGLTFObj::EndMesh();
    EXPECT_TRUE(MeshExists("pending-after-empty"));
    EXPECT_EQ(ManualObjectCount(), 0u);
}

TEST_F(PendingMeshTest, BeginningAgainDiscardsTheUnfinishedMesh)
{
    CCreateGLTFObj::BeginMesh(Mesh("pending-abandoned").c_str());
    ASSERT_TRUE(AddSquare("a"));
    // No EndMesh came before this, so the new bracket has to drop both the object and the section
    // already collected. Otherwise the counts below would be 2.
    CCreateGLTFObj::BeginMesh(Mesh("pending-second").c_str());
    EXPECT_EQ(ManualObjectCount(), 1u) << "the abandoned object is destroyed";
    ASSERT_TRUE(AddSquare("b"));
    CCreateGLTFObj::EndMesh();

    EXPECT_FALSE(MeshExists("pending-abandoned"));
    Ogre::MeshPtr mesh = GetMesh("pending-second");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getNumSubMeshes(), 1u) << "nothing of the first mesh is carried over";
    EXPECT_EQ(ManualObjectCount(), 0u);
}

TEST_F(PendingMeshTest, SceneClearedDuringConstruction)
{
    // The host destroys every manual object while a mesh is under construction.
    CCreateGLTFObj::BeginMesh(Mesh("pending-cleared").c_str());
    ASSERT_TRUE(AddSquare("a"));
    engine().ClearScene();
    // The collecting object died with the scene, so CreateSubMesh has to notice the loss and
    // return false instead of filling a destroyed object.
    EXPECT_FALSE(AddSquare("a"));
    CCreateGLTFObj::EndMesh();
    EXPECT_FALSE(MeshExists("pending-cleared"));

    // Beginning anew after such a clear neither touches the lost object nor
    // fails.
    CCreateGLTFObj::BeginMesh(Mesh("pending-cleared-2").c_str());
    engine().ClearScene();
    CCreateGLTFObj::BeginMesh(Mesh("pending-cleared-3").c_str());
    ASSERT_TRUE(AddSquare("a"));
    CCreateGLTFObj::EndMesh();
    EXPECT_FALSE(MeshExists("pending-cleared-2"));
    EXPECT_TRUE(MeshExists("pending-cleared-3"));
    EXPECT_EQ(ManualObjectCount(), 0u);
}

TEST_F(PendingMeshTest, WithoutSceneManager)
{
    // Begun without a scene manager: the form stays idle.
    engine().ClearContext();
    CCreateGLTFObj::BeginMesh(Mesh("pending-no-scene").c_str());
    // Without a scene manager BeginMesh has nowhere to create its object, and the mesh is not
    // remembered either: handing the context over later does not revive it.
    EXPECT_FALSE(AddSquare("a"));
    CCreateGLTFObj::EndMesh();
    engine().HandOverContext();
    EXPECT_FALSE(AddSquare("a"));
    CCreateGLTFObj::EndMesh();
    EXPECT_FALSE(MeshExists("pending-no-scene"));
    EXPECT_EQ(ManualObjectCount(), 0u);

    // The context goes away in the middle: the mesh waits for it to return.
    CCreateGLTFObj::BeginMesh(Mesh("pending-context-back").c_str());
    ASSERT_TRUE(AddSquare("a"));
    // Unlike a cleared scene, a cleared context leaves the collecting object alive. Sub-mesh b is
    // refused in the meantime and EndMesh makes nothing but keeps the state, so the second EndMesh
    // can finish with the one section from before.
    engine().ClearContext();
    EXPECT_FALSE(AddSquare("b"));
    CCreateGLTFObj::EndMesh();
    EXPECT_FALSE(MeshExists("pending-context-back"));
    engine().HandOverContext();
    CCreateGLTFObj::EndMesh();
    Ogre::MeshPtr mesh = GetMesh("pending-context-back");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getNumSubMeshes(), 1u);
    EXPECT_EQ(ManualObjectCount(), 0u);
}

TEST_F(PendingMeshTest, ATakenMeshNameRaisesAndALaterEndMeshTriesAgain)
{
    const std::string name = Mesh("pending-taken");
    // Occupies the name, so the mesh EndMesh wants to register collides with it and the engine
    // raises.
    Ogre::MeshManager::getSingleton().createManual(name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    CCreateGLTFObj::BeginMesh(name.c_str());
    ASSERT_TRUE(AddSquare("a"));
    EXPECT_THROW(CCreateGLTFObj::EndMesh(), Ogre::Exception);
    EXPECT_EQ(ManualObjectCount(), 1u) << "the state is kept";

    Ogre::MeshManager::getSingleton().remove(name);
    // The name is free again and section a is still held, so the mesh is finished without adding
    // anything anew.
    CCreateGLTFObj::EndMesh();
    Ogre::MeshPtr mesh = GetMesh(name);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getNumSubMeshes(), 1u);
    EXPECT_EQ(ManualObjectCount(), 0u);
}

TEST_F(PendingMeshTest, MaterialsMadeAfterTheMeshAreUsedByLaterEntities)
{
    const std::string early = Material("pending-early-red", kRed);
    const std::string late = LaterMaterial("pending-late-blue");
    BuildMesh("pending-late", {{SquareVertices(-0.5, 0, 0.3), early}, {SquareVertices(0.5, 0, 0.3), late}});
    CStringArray names;
    ASSERT_TRUE(CCreateGLTFObj::GetMeshMaterial("pending-late", names));
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_STREQ(names[0], early.c_str());
    EXPECT_STREQ(names[1], late.c_str()) << "listed under its name before it exists";
    // Made after the mesh but before the entity, which is the order under which the right square
    // is expected in blue.
    MakeColourMaterial(late, kBlue);

    PlaceAtOrigin("pending-late", "pending-late-node");
    const vexatest::Frame frame = engine().Render();
    EXPECT_TRUE(vexatest::Near(ColourAt(frame, {-0.5f, 0.0f, 0.0f}), kRed));
    EXPECT_TRUE(vexatest::Near(ColourAt(frame, {0.5f, 0.0f, 0.0f}), kBlue)) << ColourAt(frame, {0.5f, 0.0f, 0.0f});
    EXPECT_EQ(GetMesh("pending-late")->getSubMesh(1)->getMaterialName(), late);
}

TEST_F(PendingMeshTest, ASubMeshWithoutVerticesDoesNotShiftLaterMaterials)
{
    const std::string late = LaterMaterial("pending-after-empty-green");
    CCreateGLTFObj::BeginMesh(Mesh("pending-empty-first").c_str());
    EXPECT_TRUE(CCreateGLTFObj::CreateSubMesh(PositionDataArray(), IndexArray(), AcGePoint3d(), "pending-nothing"));
    // Two sections are given but one sub-mesh results, so section 1 becomes sub-mesh 0. Matching
    // materials by section number would give it pending-nothing; the green centre shows that the
    // square kept its own.
    ASSERT_TRUE(AddSquare(late.c_str()));
    CCreateGLTFObj::EndMesh();
    MakeColourMaterial(late, kGreen);

    Ogre::MeshPtr mesh = GetMesh("pending-empty-first");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getNumSubMeshes(), 1u) << "the engine drops the empty section";
    PlaceAtOrigin("pending-empty-first", "pending-empty-node");
    const vexatest::Frame frame = engine().Render();
    EXPECT_TRUE(vexatest::Near(ColourAt(frame, {0.0f, 0.0f, 0.0f}), kGreen));
}

} // namespace
