// Freeing an entity with, on request, its mesh and its materials with their
// first textures; an object node left empty goes as well.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/ChildPosition.h"
#include "frame/EngineString.h"
#include "frame/RemoveByName.h"
#include "frame/SceneContext.h"
#include "materials/MaterialLookup.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

namespace {

Ogre::TextureUnitState* FirstTextureUnit(const Ogre::Material& material)
{
    const Ogre::Pass* pass = FirstPass(material);
    if (!pass || pass->getNumTextureUnitStates() == 0)
        return nullptr;
    return pass->getTextureUnitState(0);
}

// The engine falls back on its default materials for sub-meshes whose own
// material is missing; once those are gone it cannot create such an entity
// any more, so they are never released with an entity.
bool IsEngineDefault(const Ogre::MaterialPtr& material)
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    return material == materials.getDefaultMaterial(true) || material == materials.getDefaultMaterial(false);
}

void FreeMaterial(const Ogre::MaterialPtr& material)
{
    if (IsEngineDefault(material))
        return;
    // The texture the unit shows, not the unit's own name, so that the
    // texture itself is released.
    if (const Ogre::TextureUnitState* unit = FirstTextureUnit(*material))
        RemoveIfKnown(Ogre::TextureManager::getSingleton(), unit->getTextureName());
    // Through the material operation, so that what the library keeps for the
    // material by name (its window-constant bindings) goes with it.
    CCreateGLTFObj::DestoryMaterial(FromEngine(material->getName()));
}

void FreeMaterials(Ogre::Entity& entity)
{
    for (size_t index = 0; index < entity.getNumSubEntities(); ++index) {
        Ogre::SubEntity* subEntity = entity.getSubEntity(index);
        if (!subEntity)
            continue;
        // A copy: releasing the material must not pull it from under us.
        const Ogre::MaterialPtr material = subEntity->getMaterial();
        if (material)
            FreeMaterial(material);
    }
}

void DestroyEntityAndEmptyNode(Ogre::SceneManager* scene, Ogre::Entity* entity)
{
    Ogre::SceneNode* node = entity->getParentSceneNode();
    entity->detachFromParent();
    scene->destroyMovableObject(entity);
    // The root scene node is the scene manager's own and cannot be destroyed.
    if (node && node->numAttachedObjects() == 0 && node != scene->getRootSceneNode()) {
        // Detached first: the engine would search the whole layer for it.
        DetachFromParent(node);
        scene->destroySceneNode(node);
    }
}

} // namespace

bool CCreateGLTFObj::FreeEntityDrawings(const CString& entityName, bool freeMesh, bool freeMaterials)
{
    Ogre::Entity* entity = ContextEntity(entityName);
    if (!entity)
        return false;
    if (freeMesh)
        DestoryMesh(FromEngine(entity->getMesh()->getName()));
    if (freeMaterials)
        FreeMaterials(*entity);
    DestroyEntityAndEmptyNode(ContextSceneManager(), entity);
    return true;
}
