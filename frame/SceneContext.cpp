#include "frame/SceneContext.h"

#include "frame/EngineString.h"
#include "frame/Listener.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>

Ogre::SceneManager* ContextSceneManager()
{
    return GetListener()->GetRenderContext()->sceneManager;
}

Ogre::SceneNode* ContextRootNode()
{
    Ogre::SceneManager* scene = ContextSceneManager();
    return scene ? scene->getRootSceneNode() : nullptr;
}

Ogre::Entity* ContextEntity(const CString& entityName)
{
    Ogre::SceneManager* scene = ContextSceneManager();
    if (!scene)
        return nullptr;
    // One search of the entity index (the engine's getEntity throws for a
    // name it does not hold, so it would need a search before it).
    const Ogre::SceneManager::MovableObjectMap& entities =
        scene->getMovableObjects(Ogre::EntityFactory::FACTORY_TYPE_NAME);
    auto found = entities.find(ToEngine(entityName));
    return found == entities.end() ? nullptr : static_cast<Ogre::Entity*>(found->second);
}
