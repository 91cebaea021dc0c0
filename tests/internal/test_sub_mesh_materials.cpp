// Sub-mesh material names that wait for their material to be created.
#include "Engine.h"

#include "meshes/SubMeshMaterials.h"

#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>

namespace {

using SubMeshMaterialsTest = vexatest::EngineTest;

// A name whose material is missing is kept aside for its sub-mesh, because Ogre does not hold on
// to it. BindKeptSubMeshMaterials applies it once the material exists.
TEST_F(SubMeshMaterialsTest, NameWaitsUntilTheMaterialExistsAndIsThenBound)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(
        "submesh-materials-mesh", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    mesh->createSubMesh();
    mesh->createSubMesh();
    // Only a loaded mesh frees its sub-meshes when it is removed.
    mesh->load();
    Ogre::MaterialManager::getSingleton().create("submesh-materials-early",
                                                 Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);

    NameSubMeshMaterial(*mesh, 0, "submesh-materials-early");
    NameSubMeshMaterial(*mesh, 1, "submesh-materials-late");
    EXPECT_EQ(mesh->getSubMesh(0)->getMaterialName(), "submesh-materials-early");
    // The sub-mesh itself does not carry the missing name, while SubMeshMaterialName below still
    // reports it. Code that wants the intended name must ask the latter.
    EXPECT_NE(mesh->getSubMesh(1)->getMaterialName(), "submesh-materials-late") << "the engine drops it";
    EXPECT_EQ(SubMeshMaterialName(*mesh, 1), "submesh-materials-late");

    // Binding too early is harmless: the name stays kept for a later try.
    BindKeptSubMeshMaterials(*mesh);
    EXPECT_EQ(SubMeshMaterialName(*mesh, 1), "submesh-materials-late") << "still waiting";

    Ogre::MaterialPtr late = Ogre::MaterialManager::getSingleton().create(
        "submesh-materials-late", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    BindKeptSubMeshMaterials(*mesh);
    // Compares the material itself, as the name alone would also match while it was only waiting.
    EXPECT_EQ(mesh->getSubMesh(1)->getMaterial(), late);
    EXPECT_EQ(SubMeshMaterialName(*mesh, 0), "submesh-materials-early");

    // Naming again replaces what waited; forgetting drops it.
    NameSubMeshMaterial(*mesh, 0, "submesh-materials-missing");
    EXPECT_EQ(SubMeshMaterialName(*mesh, 0), "submesh-materials-missing");
    ForgetSubMeshMaterialNames(*mesh);
    // With the kept name gone, the answer no longer comes from what was waiting.
    EXPECT_NE(SubMeshMaterialName(*mesh, 0), "submesh-materials-missing");

    // The test lets go of its own references first. The mesh is then removed before the materials,
    // since its sub-meshes refer to them.
    late.reset();
    mesh.reset();
    Ogre::MeshManager::getSingleton().remove("submesh-materials-mesh");
    Ogre::MaterialManager::getSingleton().remove("submesh-materials-early");
    Ogre::MaterialManager::getSingleton().remove("submesh-materials-late");
}

} // namespace
