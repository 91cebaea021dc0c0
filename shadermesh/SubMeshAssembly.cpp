/*
 * Wraps the engine calls that turn checked arrays into a sub-mesh. OpenSubMesh alters the mesh
 * immediately, so callers run CurrentBuilderWithMesh and TrianglesWithinVertices first, then fill
 * the vertex data it returns and, for indexed geometry, call FillIndexBuffer.
 */
#include "shadermesh/SubMeshAssembly.h"

#include "frame/EngineString.h"
#include "meshes/SubMeshMaterials.h"
#include "shadermesh/ShaderMeshRegistry.h"

#include <OgreHardwareBufferManager.h>
#include <OgreVertexIndexData.h>

#include <cstring>

Ogre::HardwareVertexBufferSharedPtr NewStaticVertexBuffer(std::size_t vertexSize, std::size_t count)
{
    // The final false asks for no shadow copy in system memory, so these buffers are not meant to
    // be read back.
    return Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        vertexSize, count, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
}

CShaderMeshBuilder* CurrentBuilderWithMesh()
{
    CShaderMeshBuilder* builder = GetShaderMeshRegistry().current.get();
    return builder && builder->mesh ? builder : nullptr;
}

// Without an index the engine draws the vertices themselves as triangles.
bool TrianglesWithinVertices(const IndexArray& indices, std::size_t count, std::size_t vertexCount)
{
    return count > 0 && IndicesWithinVertices(indices, count, vertexCount);
}

Ogre::SubMesh* OpenSubMesh(CShaderMeshBuilder& builder, std::size_t vertexCount, const CString& materialName)
{
    Ogre::SubMesh* subMesh = builder.mesh->createSubMesh();
    subMesh->useSharedVertices = false;
    // The material may not exist yet; its name then waits for it.
    const unsigned short index = static_cast<unsigned short>(builder.mesh->getNumSubMeshes() - 1);
    // A new sub-mesh is appended, so its index is the count less one: the third gets index 2.
    NameSubMeshMaterial(*builder.mesh, index, ToEngine(materialName));
    // The sub-mesh owns this object and frees it when it is destroyed.
    subMesh->vertexData = new Ogre::VertexData();
    subMesh->vertexData->vertexStart = 0;
    subMesh->vertexData->vertexCount = vertexCount;
    return subMesh;
}

void FillIndexBuffer(CShaderMeshBuilder& builder, Ogre::SubMesh& subMesh, const IndexArray& indices,
                     std::size_t count)
{
    // Unlike the vertex buffers, this one has a shadow copy, which lets the indices be read back
    // from system memory.
    builder.indexBuffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
        Ogre::HardwareIndexBuffer::IT_16BIT, count, Ogre::HardwareBuffer::HBU_STATIC, true);
    auto* target = static_cast<std::uint16_t*>(builder.indexBuffer->lock(Ogre::HardwareBuffer::HBL_DISCARD));
    // Taking the address of the first index needs at least one element.
    if (count > 0)
        std::memcpy(target, &indices[0], count * sizeof(std::uint16_t));
    builder.indexBuffer->unlock();
    subMesh.indexData->indexBuffer = builder.indexBuffer;
    subMesh.indexData->indexStart = 0;
    subMesh.indexData->indexCount = count;
}
