// Beginning and finishing a shader mesh.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/EngineString.h"
#include "frame/FiniteValues.h"
#include "shadermesh/ShaderMeshRegistry.h"

#include <OgreAxisAlignedBox.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>

namespace {

Ogre::Vector3 ToSingle(const AcGePoint3d& point)
{
    return Ogre::Vector3(static_cast<float>(point.x), static_cast<float>(point.y), static_cast<float>(point.z));
}

// The engine pads the box with a check that aborts the process when a
// minimum coordinate lies above its maximum, and an inverted box would cull
// the mesh anyway: each axis takes the smaller coordinate as its minimum.
// Corners with a NaN or infinite coordinate (or one beyond float range) say
// nothing about where the mesh is, and a NaN stops the process in the same
// check: such a mesh gets an infinite box, so that it is never culled.
Ogre::AxisAlignedBox BoxFromCorners(const AcGePoint3d& first, const AcGePoint3d& second)
{
    if (!IsFinite(ToSingle(first)) || !IsFinite(ToSingle(second)))
        return Ogre::AxisAlignedBox(Ogre::AxisAlignedBox::EXTENT_INFINITE);
    Ogre::Vector3 low = ToSingle(first);
    Ogre::Vector3 high = ToSingle(second);
    low.makeFloor(ToSingle(second));
    high.makeCeil(ToSingle(first));
    return Ogre::AxisAlignedBox(low, high);
}

// A name can be filed only once; an entry left from a mesh that went by
// other means than DestoryMesh gives way to the builder of the living mesh.
void FileBuilder(CShaderMeshRegistry& registry, std::unique_ptr<CShaderMeshBuilder> builder)
{
    const CString key = FromEngine(builder->name);
    registry.builders[key] = std::move(builder);
}

} // namespace

void CCreateGLTFObj::BeginMesh_Shader(const CString& meshName)
{
    CShaderMeshRegistry& registry = GetShaderMeshRegistry();
    // A builder that was never finished is freed here rather than left
    // allocated; its unfinished mesh stays in the mesh manager under its
    // name, where DestoryMesh can still remove it.
    registry.current = std::make_unique<CShaderMeshBuilder>();
    CShaderMeshBuilder& builder = *registry.current;
    builder.name = ToEngine(meshName);
    builder.mesh = Ogre::MeshManager::getSingleton().createManual(
        builder.name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
}

void CCreateGLTFObj::EndMesh_Shader(const AcGePoint3d& minimum, const AcGePoint3d& maximum)
{
    CShaderMeshRegistry& registry = GetShaderMeshRegistry();
    if (!registry.current)
        return;
    std::unique_ptr<CShaderMeshBuilder> builder = std::move(registry.current);
    // Without a mesh there is nothing to bound, load or keep: the builder
    // goes instead of being filed.
    if (!builder->mesh)
        return;
    Ogre::Mesh& mesh = *builder->mesh;
    FileBuilder(registry, std::move(builder));
    mesh._setBounds(BoxFromCorners(minimum, maximum), true);
    mesh.load(false);
    mesh.touch();
}
