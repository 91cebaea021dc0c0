/*
 * Caps the instance count recorded on an entity at what its vertex buffers can supply.
 * InstancesToDraw resolves a renderable to the vertex data its sub-mesh uses, shared or its own,
 * and InstanceCapacity measures that data. A missing piece along the way gives a single plain
 * draw.
 */
#include "shadermesh/InstanceDraws.h"

#include "meshes/InstanceCount.h"

#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreVertexIndexData.h>

#include <algorithm>
#include <limits>

std::size_t InstanceCapacity(const Ogre::VertexData& data)
{
    std::size_t capacity = std::numeric_limits<std::size_t>::max();
    bool hasInstanceStreams = false;
    for (const auto& binding : data.vertexBufferBinding->getBindings()) {
        const Ogre::HardwareVertexBufferSharedPtr& buffer = binding.second;
        if (!buffer || !buffer->isInstanceData())
            continue;
        hasInstanceStreams = true;
        // One record serves as many instances as the step rate, so 5 records at rate 2 feed 10. A
        // rate of 0 counts as 1, or it would bring the capacity to zero.
        const std::size_t stepRate = std::max<std::size_t>(buffer->getInstanceDataStepRate(), 1);
        capacity = std::min(capacity, buffer->getNumVertices() * stepRate);
    }
    return hasInstanceStreams ? capacity : 1;
}

std::size_t InstancesToDraw(Ogre::Renderable* renderable)
{
    auto* subEntity = dynamic_cast<Ogre::SubEntity*>(renderable);
    if (!subEntity)
        return 1;
    const int count = GetEntityInstanceCount(subEntity->getParent());
    if (count <= 1)
        return 1;
    const Ogre::SubMesh* subMesh = subEntity->getSubMesh();
    const Ogre::VertexData* data = subMesh->useSharedVertices ? subMesh->parent->sharedVertexData : subMesh->vertexData;
    if (!data)
        return 1;
    return std::min(static_cast<std::size_t>(count), InstanceCapacity(*data));
}
