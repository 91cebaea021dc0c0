// One shader mesh being (or having been) assembled: the manual mesh, the
// sub-meshes added to it and the latest buffer of each role.
#pragma once

#include <OgreHardwareIndexBuffer.h>
#include <OgreHardwareVertexBuffer.h>
#include <OgreMesh.h>

#include <vector>

class CShaderMeshBuilder {
public:
    CShaderMeshBuilder() = default;

    CShaderMeshBuilder(const CShaderMeshBuilder&) = delete;
    CShaderMeshBuilder& operator=(const CShaderMeshBuilder&) = delete;

    // Members go in reverse order: the buffers first, the mesh last, so that
    // the mesh object outlives everything that was made for it. Keep the
    // mesh above the buffers.
    Ogre::String name;
    // Null until the mesh is created, and for good when its creation failed.
    Ogre::MeshPtr mesh;
    // Owned by the mesh; kept in creation order.
    std::vector<Ogre::SubMesh*> subMeshes;
    // Source 0 of the latest sub-mesh.
    Ogre::HardwareVertexBufferSharedPtr vertexBuffer;
    // The latest sub-mesh that had a normal (resp. texture-coordinate) buffer.
    Ogre::HardwareVertexBufferSharedPtr normalBuffer;
    Ogre::HardwareVertexBufferSharedPtr uvBuffer;
    // The latest indexed sub-mesh.
    Ogre::HardwareIndexBufferSharedPtr indexBuffer;
};
