// Reading back what a shader mesh holds through the engine's mesh API.
#pragma once

#include <OgreHardwareBuffer.h>
#include <OgreHardwareIndexBuffer.h>
#include <OgreHardwareVertexBuffer.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>
#include <OgreVertexIndexData.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace meshinspection {

// Looks up a mesh in Ogre's mesh manager and copies its vertex and index buffers into vectors that
// tests can compare as plain values. Element tells which source carries a semantic, and that
// source number selects the stream for Buffer, then Bytes or Values. The helpers read the
// sub-mesh's own vertexData, so they need a sub-mesh that does not use shared vertices.
inline Ogre::MeshPtr MeshNamed(const std::string& name)
{
    return Ogre::MeshManager::getSingleton().getByName(name, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
}

// The declared element of a semantic and set, or null.
inline const Ogre::VertexElement* Element(const Ogre::SubMesh& subMesh, Ogre::VertexElementSemantic semantic,
                                          unsigned short set = 0)
{
    return subMesh.vertexData->vertexDeclaration->findElementBySemantic(semantic, set);
}

inline Ogre::HardwareVertexBufferSharedPtr Buffer(const Ogre::SubMesh& subMesh, unsigned short source)
{
    return subMesh.vertexData->vertexBufferBinding->getBuffer(source);
}

inline std::vector<std::uint8_t> Bytes(const Ogre::HardwareVertexBufferSharedPtr& buffer)
{
    std::vector<std::uint8_t> bytes(buffer->getSizeInBytes());
    buffer->readData(0, bytes.size(), bytes.data());
    return bytes;
}

template <class T>
std::vector<T> Values(const Ogre::HardwareVertexBufferSharedPtr& buffer)
{
    const std::vector<std::uint8_t> bytes = Bytes(buffer);
    // The division drops a partial value at the end; 128 bytes read as float give 32 values.
    std::vector<T> values(bytes.size() / sizeof(T));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
    return values;
}

inline std::vector<std::uint16_t> Indices(const Ogre::SubMesh& subMesh)
{
    const Ogre::IndexData& data = *subMesh.indexData;
    // Reads the indices as 16-bit numbers, so the index buffer must be of that type.
    std::vector<std::uint16_t> values(data.indexCount);
    // A sub-mesh drawn without indices may have no index buffer at all, so a zero count must not
    // touch it.
    if (!values.empty())
        data.indexBuffer->readData(0, values.size() * sizeof(std::uint16_t), values.data());
    return values;
}

} // namespace meshinspection
