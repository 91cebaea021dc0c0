#include "frame/SceneContext.h"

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
