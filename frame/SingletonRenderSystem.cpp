/*
 * Looks the root up anew on each call, caching nothing.
 */
#include "frame/SingletonRenderSystem.h"

#include <OgreRoot.h>

Ogre::RenderSystem* SingletonRenderSystem()
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    return root ? root->getRenderSystem() : nullptr;
}
