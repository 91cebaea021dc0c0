#include "meshes/EntityPlacement.h"

#include "frame/EngineString.h"
#include "frame/SceneContext.h"
#include "frame/ScenePaths.h"
#include "meshes/InstanceCount.h"
#include "meshes/NodePlacement.h"
#include "meshes/RenderQueues.h"
#include "meshes/SubMeshMaterials.h"

#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

namespace {

const size_t kObjectIdParameter = 1;

Ogre::SceneNode* ObjectNode(Ogre::SceneNode* layer, const EntityRequest& request)
{
    const Ogre::String name = ToEngine(request.nodeName);
    if (Ogre::SceneNode* node = FindChildByEngineName(layer, name))
        return node; // keeps its placement
    const std::optional<NodePlacement> placement = PlacementOf(request.transform);
    if (!placement)
        return nullptr;
    Ogre::SceneNode* node = CreateChildByEngineName(layer, name);
    PlaceNewNode(node, *placement);
    return node;
}

// Materials created after the mesh was built are bound before the entity
// copies the mesh's materials. The mesh found for that is the one the entity
// is made of, so the engine does not search the resource groups for it a
// second time; a name without a mesh is left to the engine's own loading.
Ogre::Entity* NewEntity(Ogre::SceneManager* scene, const CString& meshName, const CString& entityName)
{
    const Ogre::String name = ToEngine(meshName);
    const Ogre::MeshPtr mesh =
        Ogre::MeshManager::getSingleton().getByName(name, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    if (mesh)
        BindKeptSubMeshMaterials(*mesh);
    const Ogre::String& group = mesh ? mesh->getGroup() : Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME;
    if (entityName.IsEmpty())
        return mesh ? scene->createEntity(mesh) : scene->createEntity(name);
    return scene->createEntity(ToEngine(entityName), name, group);
}

void SetObjectId(Ogre::Entity* entity, float objectId)
{
    for (size_t i = 0; i < entity->getNumSubEntities(); ++i)
        if (Ogre::SubEntity* sub = entity->getSubEntity(i))
            sub->setCustomParameter(kObjectIdParameter, Ogre::Vector4(objectId, 0.0f, 0.0f, 0.0f));
}

void ChooseRenderQueue(Ogre::Entity* entity, double alpha, bool hole)
{
    if (hole)
        entity->setRenderQueueGroup(RenderQueueHole);
    QueueByAlpha(*entity, alpha);
}

} // namespace

bool PlaceEntity(const EntityRequest& request, CString& entityName)
{
    Ogre::SceneManager* scene = ContextSceneManager();
    if (!scene)
        return false;
    // Repeated creation by name is harmless: nothing is created or moved.
    if (!entityName.IsEmpty() && scene->hasEntity(ToEngine(entityName)))
        return true;
    Ogre::SceneNode* root = scene->getRootSceneNode();
    if (!root)
        return false;

    Ogre::SceneNode* layer = ResolveLayerNode(root, request.layerPath, LayerResolution::FindOrCreate);
    Ogre::SceneNode* node = ObjectNode(layer, request);
    if (!node)
        return false; // a new node cannot take this transform
    if (request.meshName.IsEmpty())
        return true;

    Ogre::Entity* entity = NewEntity(scene, request.meshName, entityName);
    if (request.instanceCount > 1)
        SetEntityInstanceCount(entity, request.instanceCount);
    node->attachObject(entity);
    if (entityName.IsEmpty())
        entityName = FromEngine(entity->getName());
    if (request.objectId)
        SetObjectId(entity, *request.objectId);
    ChooseRenderQueue(entity, request.alpha, request.hole);
    return true;
}
