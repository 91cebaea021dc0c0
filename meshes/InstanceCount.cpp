/*
 * Limits the instance count asked for an entity to what the vertex buffers of each sub-entity can
 * feed, and keeps the result in the module's draw hooks. The limits are worked out when a count is
 * set; InstancesToDraw derives the same limit afresh from the recorded count, through the same
 * helper.
 */
#include "meshes/InstanceCount.h"

#include "frame/ModuleState.h"

#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreVertexIndexData.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

std::size_t SubEntityDraws(Ogre::SubEntity& subEntity, int count)
{
    const Ogre::SubMesh* subMesh = subEntity.getSubMesh();
    // A sub-mesh either uses the vertices kept on its mesh or has its own, and the instance
    // streams are bound to whichever it uses.
    const Ogre::VertexData* data = subMesh->useSharedVertices ? subMesh->parent->sharedVertexData : subMesh->vertexData;
    // The count test also keeps negative values away from the unsigned conversion below, where -1
    // would become a huge number.
    if (!data || count <= 1)
        return 1;
    return std::min(static_cast<std::size_t>(count), InstanceCapacity(*data));
}

} // namespace

void SetEntityInstanceCount(Ogre::Entity* entity, int count)
{
    if (!entity)
        return;
    // Worked out once here, so that drawing looks a number up by renderable.
    std::vector<RenderableDraws> draws;
    if (count > 1)
        for (Ogre::SubEntity* subEntity : entity->getSubEntities())
            draws.push_back(RenderableDraws{subEntity, SubEntityDraws(*subEntity, count)});
    // Also reached with a count below 2, then with an empty list, so that an earlier record is
    // cleared.
    GetModuleState().drawHooks.SetEntityDraws(*entity, count, draws);
}

int GetEntityInstanceCount(const Ogre::Entity* entity)
{
    return entity ? GetModuleState().drawHooks.EntityCount(*entity) : 1;
}

std::size_t InstanceCapacity(const Ogre::VertexData& data)
{
    std::size_t capacity = std::numeric_limits<std::size_t>::max();
    bool hasInstanceStreams = false;
    for (const auto& binding : data.vertexBufferBinding->getBindings()) {
        const Ogre::HardwareVertexBufferSharedPtr& buffer = binding.second;
        if (!buffer || !buffer->isInstanceData())
            continue;
        hasInstanceStreams = true;
        // A step rate of n uses each record for n instances in a row; 0 is taken as 1, so it
        // cannot bring the capacity down to zero.
        const std::size_t stepRate = std::max<std::size_t>(buffer->getInstanceDataStepRate(), 1);
        // For example, 10 records at step rate 2 feed 20 instances and 15 records at rate 1 feed
        // 15, so the capacity is 15.
        capacity = std::min(capacity, buffer->getNumVertices() * stepRate);
    }
    // Without instance streams the capacity is still the huge starting value, which must not get
    // out as a count.
    return hasInstanceStreams ? capacity : 1;
}

std::size_t InstancesToDraw(Ogre::Renderable* renderable)
{
    auto* subEntity = dynamic_cast<Ogre::SubEntity*>(renderable);
    if (!subEntity)
        return 1;
    return SubEntityDraws(*subEntity, GetEntityInstanceCount(subEntity->getParent()));
}

void EnsureInstancingHook(Ogre::SceneManager* sceneManager)
{
    GetModuleState().drawHooks.Ensure(sceneManager);
}

bool HasInstancingHook(const Ogre::SceneManager* sceneManager)
{
    return GetModuleState().drawHooks.Has(sceneManager);
}

void ReleaseInstancingHooks()
{
    GetModuleState().drawHooks.Release();
}
