// The instance count a new entity is given.
#include "Engine.h"

#include "VexaOgreAppGLTF/CreateGLTFObj.h"
#include "meshes/InstanceCount.h"

#include <OgreMeshManager.h>
#include <OgreSceneManager.h>

namespace {

using EntityInstancesTest = vexatest::EngineTest;

// Builds one single-triangle mesh and places it once per case. Counts of 4, 2 and 1 are recorded
// as asked, while 0 and -1 are recorded as 1, so an entity never ends up with fewer than one
// instance.
TEST_F(EntityInstancesTest, CountsAboveOneAreRecordedOnTheEntity)
{
    PositionDataArray vertices;
    vertices.append(GLTFUtils::PositionData(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGePoint2d()));
    vertices.append(GLTFUtils::PositionData(AcGePoint3d(1, 0, 0), AcGeVector3d(0, 0, 1), AcGePoint2d()));
    vertices.append(GLTFUtils::PositionData(AcGePoint3d(0, 1, 0), AcGeVector3d(0, 0, 1), AcGePoint2d()));
    IndexArray indices;
    for (unsigned short i : {0, 1, 2})
        indices.append(i);
    CCreateGLTFObj::BeginMesh("instances-mesh");
    ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh(vertices, indices, AcGePoint3d(), "instances-material"));
    CCreateGLTFObj::EndMesh();

    struct Case {
        int requested;
        int recorded;
    } cases[] = {{4, 4}, {2, 2}, {1, 1}, {0, 1}, {-1, 1}};
    for (const Case& c : cases) {
        CString name;
        // The requested count is part of the node name, which keeps the five nodes apart under the
        // one layer.
        const std::string node = "instances-node-" + std::to_string(c.requested);
        ASSERT_TRUE(CCreateGLTFObj::CreateEntity(AcGePoint3d(), "instances-mesh", "instances", node.c_str(),
                                                 AcGeMatrix3d::kIdentity, 0, 1.0, false, name, c.requested));
        // CreateEntity fills in name, and the entity is looked up by it.
        EXPECT_EQ(GetEntityInstanceCount(engine().scene->getEntity(name.GetString())), c.recorded)
            << "requested " << c.requested;
    }
    // The entities go before the mesh they use is removed.
    engine().ClearScene();
    Ogre::MeshManager::getSingleton().remove("instances-mesh");
}

} // namespace
