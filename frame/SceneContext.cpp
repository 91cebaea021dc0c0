#include "frame/SceneContext.h"

#include "frame/EngineString.h"
#include "frame/Listener.h"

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
    const Ogre::String name = ToEngine(entityName);
    // The engine throws for a name it does not hold.
    return scene && scene->hasEntity(name) ? scene->getEntity(name) : nullptr;
}
