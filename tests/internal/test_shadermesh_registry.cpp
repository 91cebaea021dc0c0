// The shader-mesh registry's lifecycle: beginning, filing, replacing and
// releasing builders, and what stays with the engine's mesh manager.
#include "Engine.h"

#include "VexaOgreAppGLTF/CreateGLTFObj.h"
#include "VexaMultiSys/VexaMultiSys.h"
#include "shadermesh/ShaderMeshRegistry.h"

#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>
#include <OgreVertexIndexData.h>

#include <string>

namespace {

using ShaderMeshRegistryTest = vexatest::EngineTest;

// The box is 2 wide on each axis, so a padding factor of 0.01 adds 0.02 per side and gives the
// maximum of 1.02 expected below.
const AcGePoint3d kLow(-1, -1, -1);
const AcGePoint3d kHigh(1, 1, 1);

bool MeshExists(const char* name)
{
    return Ogre::MeshManager::getSingleton().resourceExists(name);
}

// Takes the mesh out of the manager only. A filed builder holds its own reference, so a mesh is
// freed only when its builder is removed as well.
void DropMesh(const char* name)
{
    if (MeshExists(name))
        Ogre::MeshManager::getSingleton().remove(name);
}

TEST_F(ShaderMeshRegistryTest, EndFilesTheBuilderOnceAndASecondEndDoesNothing)
{
    // Starts without a registry, so that builders filed by earlier tests cannot upset the counts
    // below.
    ReleaseShaderMeshRegistry();
    // With no builder begun, the call creates the registry but files nothing.
    CCreateGLTFObj::EndMesh_Shader(kLow, kHigh);
    ASSERT_TRUE(HasShaderMeshRegistry()) << "any call creates the registry";
    EXPECT_TRUE(GetShaderMeshRegistry().builders.empty());

    CCreateGLTFObj::BeginMesh_Shader("reg-twice");
    // The reference holds only as long as the registry does; a release would leave it dangling.
    CShaderMeshRegistry& registry = GetShaderMeshRegistry();
    ASSERT_TRUE(registry.current);
    const Ogre::MeshPtr mesh = registry.current->mesh;
    ASSERT_TRUE(mesh);
    EXPECT_EQ(registry.current->name, "reg-twice");
    CCreateGLTFObj::EndMesh_Shader(kLow, kHigh);
    EXPECT_FALSE(registry.current);
    ASSERT_EQ(registry.builders.size(), 1u);
    EXPECT_EQ(registry.builders.begin()->second->mesh, mesh);
    EXPECT_TRUE(mesh->isLoaded());

    // No builder is current any more, so these corners must be ignored. Had they been applied, the
    // box would be 10 wide and its maximum 5 + 10 * 0.01 = 5.1 instead of 1.02.
    CCreateGLTFObj::EndMesh_Shader(AcGePoint3d(-5, -5, -5), AcGePoint3d(5, 5, 5));
    EXPECT_EQ(registry.builders.size(), 1u);
    EXPECT_FLOAT_EQ(mesh->getBounds().getMaximum().x, 1.02f) << "the second call changed the bounds";
    DropMesh("reg-twice");
}

// Swapped corners are put in order: the engine's padding aborts the process
// on an inverted box.
TEST_F(ShaderMeshRegistryTest, BoundsAreTheCornersPaddedByTheEngine)
{
    // Read from the manager rather than written as a number, so the expectation follows the
    // engine's setting.
    const float pad = Ogre::MeshManager::getSingleton().getBoundsPaddingFactor();
    struct Case {
        const char* name;
        // All three cases describe one box. The mixed one swaps only y, which shows that corners
        // are ordered axis by axis and not by exchanging whole points.
        AcGePoint3d first, second;
    } cases[] = {{"reg-bounds", {-1, -2, -3}, {4, 5, 6}}, {"reg-bounds-swapped", {4, 5, 6}, {-1, -2, -3}},
                    {"reg-bounds-mixed", {-1, 5, -3}, {4, -2, 6}}};
    for (const Case& c : cases) {
        CCreateGLTFObj::BeginMesh_Shader(c.name);
        CCreateGLTFObj::EndMesh_Shader(c.first, c.second);
        const Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().getByName(c.name);
        const Ogre::Vector3 low(-1, -2, -3), high(4, 5, 6);
        // The size is (5, 7, 9), so a factor of 0.01 pads by (0.05, 0.07, 0.09) on both sides and
        // x runs from -1.05 to 4.05.
        const Ogre::Vector3 padding = (high - low) * pad;
        EXPECT_TRUE(mesh->getBounds().getMinimum().positionEquals(low - padding, 1e-5f)) << c.name;
        EXPECT_TRUE(mesh->getBounds().getMaximum().positionEquals(high + padding, 1e-5f)) << c.name;
        DropMesh(c.name);
        RemoveShaderMeshBuilder(c.name);
    }
}

TEST_F(ShaderMeshRegistryTest, NamesDifferingInCaseAreDistinctEntries)
{
    CCreateGLTFObj::BeginMesh_Shader("reg-case");
    CCreateGLTFObj::EndMesh_Shader(kLow, kHigh);
    CCreateGLTFObj::BeginMesh_Shader("REG-CASE");
    CCreateGLTFObj::EndMesh_Shader(kLow, kHigh);
    CShaderMeshRegistry& registry = GetShaderMeshRegistry();
    ASSERT_EQ(registry.builders.count("reg-case"), 1u);
    ASSERT_EQ(registry.builders.count("REG-CASE"), 1u);

    // This spelling matches neither entry, so nothing is removed and no error is raised.
    RemoveShaderMeshBuilder("Reg-Case");
    EXPECT_EQ(registry.builders.count("reg-case"), 1u) << "removal matches exactly";
    RemoveShaderMeshBuilder("REG-CASE");
    EXPECT_EQ(registry.builders.count("REG-CASE"), 0u);
    EXPECT_EQ(registry.builders.count("reg-case"), 1u);
    RemoveShaderMeshBuilder("reg-case");
    DropMesh("reg-case");
    DropMesh("REG-CASE");
}

TEST_F(ShaderMeshRegistryTest, BuilderKeepsItsMeshAliveUntilRemoved)
{
    CCreateGLTFObj::BeginMesh_Shader("reg-alive");
    CCreateGLTFObj::EndMesh_Shader(kLow, kHigh);
    // A raw pointer is taken because a shared one would add to the use count checked below.
    Ogre::Mesh* raw = GetShaderMeshRegistry().builders.at("reg-alive")->mesh.get();
    // Removing the mesh from the manager leaves the builder as its only owner and frees the name
    // for another BeginMesh_Shader.
    Ogre::MeshManager::getSingleton().remove("reg-alive");
    EXPECT_EQ(GetShaderMeshRegistry().builders.at("reg-alive")->mesh.get(), raw);
    EXPECT_EQ(GetShaderMeshRegistry().builders.at("reg-alive")->mesh.use_count(), 1) << "the builder's own reference";

    // Built again under the same name: the entry now names the living mesh.
    CCreateGLTFObj::BeginMesh_Shader("reg-alive");
    // Filing under a name already in the map replaces the old builder, and with it goes the last
    // reference to the old mesh.
    CCreateGLTFObj::EndMesh_Shader(kLow, kHigh);
    EXPECT_EQ(GetShaderMeshRegistry().builders.at("reg-alive")->mesh,
              Ogre::MeshManager::getSingleton().getByName("reg-alive"));

    // The path of DestoryMesh: the builder first, then the mesh; a fresh
    // mesh of that name can then be begun and filed.
    RemoveShaderMeshBuilder("reg-alive");
    EXPECT_EQ(GetShaderMeshRegistry().builders.count("reg-alive"), 0u);
    DropMesh("reg-alive");
    CCreateGLTFObj::BeginMesh_Shader("reg-alive");
    CCreateGLTFObj::EndMesh_Shader(kLow, kHigh);
    EXPECT_EQ(GetShaderMeshRegistry().builders.count("reg-alive"), 1u);
    RemoveShaderMeshBuilder("reg-alive");
    DropMesh("reg-alive");
}

TEST_F(ShaderMeshRegistryTest, ABuilderReplacedWhileCurrentIsFreed)
{
    CCreateGLTFObj::BeginMesh_Shader("reg-dropped");
    // A weak pointer, so that the test does not itself keep the mesh alive.
    std::weak_ptr<Ogre::Mesh> dropped = GetShaderMeshRegistry().current->mesh;
    // A second begin replaces the current builder without filing it. Its mesh stays in the manager
    // until it is removed by name.
    CCreateGLTFObj::BeginMesh_Shader("reg-kept");
    EXPECT_EQ(GetShaderMeshRegistry().current->name, "reg-kept");
    EXPECT_TRUE(MeshExists("reg-dropped")) << "the unfinished mesh stays for DestoryMesh";
    CCreateGLTFObj::EndMesh_Shader(kLow, kHigh);
    EXPECT_EQ(GetShaderMeshRegistry().builders.count("reg-dropped"), 0u);
    EXPECT_EQ(GetShaderMeshRegistry().builders.count("reg-kept"), 1u);
    RemoveShaderMeshBuilder("reg-kept");
    DropMesh("reg-kept");
    DropMesh("reg-dropped");
    // Expiry is checked after DropMesh, since the manager's reference was the last one left.
    EXPECT_TRUE(dropped.expired()) << "nothing but the mesh manager held the unfinished mesh";
}

TEST_F(ShaderMeshRegistryTest, AFailedBeginLeavesABuilderWithoutMeshThatEndDiscards)
{
    CCreateGLTFObj::BeginMesh_Shader("reg-taken");
    CCreateGLTFObj::EndMesh_Shader(kLow, kHigh);
    // Ogre refuses a second mesh of the same name. The new builder is already current when the
    // exception leaves, which is why one without a mesh is found below.
    EXPECT_THROW(CCreateGLTFObj::BeginMesh_Shader("reg-taken"), Ogre::Exception);
    ASSERT_TRUE(GetShaderMeshRegistry().current);
    EXPECT_FALSE(GetShaderMeshRegistry().current->mesh);

    PositionDataArray vertices;
    vertices.setLogicalLength(3);
    // Without a mesh to add to, the call returns false instead of throwing.
    EXPECT_FALSE(CCreateGLTFObj::CreateSubMesh_Shader(vertices, IndexArray(), AttributeArrays(), AcGePoint3d(), "m"));
    // The address is kept to prove that the entry is still the same builder, not another one under
    // the same name.
    const CShaderMeshBuilder* filed = GetShaderMeshRegistry().builders.at("reg-taken").get();
    CCreateGLTFObj::EndMesh_Shader(kLow, kHigh);
    EXPECT_FALSE(GetShaderMeshRegistry().current);
    EXPECT_EQ(GetShaderMeshRegistry().builders.at("reg-taken").get(), filed) << "the meshless builder is not filed";
    RemoveShaderMeshBuilder("reg-taken");
    DropMesh("reg-taken");
}

TEST_F(ShaderMeshRegistryTest, ReleaseDropsEveryBuilderAndAFreshRegistryFollows)
{
    CCreateGLTFObj::BeginMesh_Shader("reg-release-a");
    CCreateGLTFObj::EndMesh_Shader(kLow, kHigh);
    // Weak pointers watch both the filed and the unfinished mesh without holding them through the
    // release.
    std::weak_ptr<Ogre::Mesh> filed = GetShaderMeshRegistry().builders.at("reg-release-a")->mesh;
    CCreateGLTFObj::BeginMesh_Shader("reg-release-b");
    std::weak_ptr<Ogre::Mesh> current = GetShaderMeshRegistry().current->mesh;

    // The host's notification must reach the registry by itself; the test does not call
    // ReleaseShaderMeshRegistry here.
    VexaHostNotifyRelease();
    // Checked before any further shader-mesh call, since the next one creates a registry again.
    EXPECT_FALSE(HasShaderMeshRegistry());
    EXPECT_TRUE(MeshExists("reg-release-a")) << "meshes stay with the mesh manager";

    PositionDataArray vertices;
    vertices.setLogicalLength(3);
    EXPECT_FALSE(CCreateGLTFObj::CreateSubMesh_Shader(vertices, IndexArray(), AttributeArrays(), AcGePoint3d(), "m"))
        << "no builder is current after the release";
    ASSERT_TRUE(HasShaderMeshRegistry());
    EXPECT_TRUE(GetShaderMeshRegistry().builders.empty());
    EXPECT_FALSE(GetShaderMeshRegistry().current);

    CCreateGLTFObj::BeginMesh_Shader("reg-release-c");
    CCreateGLTFObj::EndMesh_Shader(kLow, kHigh);
    // A count of one shows that neither "reg-release-a" nor "reg-release-b" came over from the
    // released registry.
    EXPECT_EQ(GetShaderMeshRegistry().builders.size(), 1u);
    for (const char* name : {"reg-release-a", "reg-release-b", "reg-release-c"})
        DropMesh(name);
    // The meshes can expire only now: the release dropped the builders' references and the loop
    // above dropped the manager's.
    EXPECT_TRUE(filed.expired()) << "the filed builder let go of its mesh";
    EXPECT_TRUE(current.expired()) << "the unfinished builder went too";
    ReleaseShaderMeshRegistry();
    // Releasing again with no registry left is allowed and does not create one.
    ReleaseShaderMeshRegistry();
    EXPECT_FALSE(HasShaderMeshRegistry());
}

TEST_F(ShaderMeshRegistryTest, SubMeshesAreListedAndTheLatestBuffersKept)
{
    CCreateGLTFObj::BeginMesh_Shader("reg-slots");
    Vec3fArray positions, normals;
    positions.setLogicalLength(3);
    normals.setLogicalLength(3);
    for (int i = 0; i < 3; ++i) {
        positions[i] = OSGVec3f(static_cast<float>(i), 0, 0);
        normals[i] = OSGVec3f(0, 0, 1);
    }
    IndexArray indices;
    for (unsigned short i : {0, 1, 2})
        indices.append(i);
    // This refers to the builder that the registry owns. It is used only before the builder is
    // filed and removed, because removal destroys it.
    CShaderMeshBuilder& builder = *GetShaderMeshRegistry().current;
    ASSERT_TRUE(CCreateGLTFObj::CreateSubMesh_ShaderEx(positions, normals, Vec2fArray(), indices, AttributeArrays(),
                                                       AcGePoint3d(), "m", AcGeMatrix3d()));
    // The buffers are copied before the second sub-mesh is made, since the builder has one slot of
    // each kind and a later sub-mesh may overwrite it.
    const Ogre::HardwareVertexBufferSharedPtr firstNormals = builder.normalBuffer;
    const Ogre::HardwareIndexBufferSharedPtr firstIndices = builder.indexBuffer;
    ASSERT_TRUE(CCreateGLTFObj::CreatePointCloudSubMesh_Shader(positions, Vec3fArray(), AttributeArrays(),
                                                               AcGeMatrix3d(), "m"));
    ASSERT_EQ(builder.subMeshes.size(), 2u);
    // Sub-meshes are listed in order of creation, so an entry's position equals its index in the
    // mesh.
    EXPECT_EQ(builder.subMeshes[0], builder.mesh->getSubMesh(0));
    EXPECT_EQ(builder.subMeshes[1], builder.mesh->getSubMesh(1));
    // Positions are bound at source 0. Both sub-meshes have them, so this slot moves on to the
    // second one's buffer.
    EXPECT_EQ(builder.vertexBuffer, builder.subMeshes[1]->vertexData->vertexBufferBinding->getBuffer(0));
    EXPECT_EQ(builder.normalBuffer, firstNormals) << "a sub-mesh without normals keeps the slot";
    EXPECT_EQ(builder.indexBuffer, firstIndices) << "a point cloud keeps the index slot";
    // Neither call passed texture coordinates, so this slot was never filled.
    EXPECT_FALSE(builder.uvBuffer);
    CCreateGLTFObj::EndMesh_Shader(kLow, kHigh);
    RemoveShaderMeshBuilder("reg-slots");
    DropMesh("reg-slots");
}

} // namespace
