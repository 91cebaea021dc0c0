// The scene manager, root scene node and named entities of the current
// render context.
#pragma once

#include "VexaOgreAppGLTF/platform/CString.h"

namespace Ogre {
class Entity;
class SceneManager;
class SceneNode;
}

// The context's scene manager, or null.
Ogre::SceneManager* ContextSceneManager();

// The context's root scene node, or null when there is no scene manager or
// it answers none.
Ogre::SceneNode* ContextRootNode();

// The context's entity of that name, or null when there is no scene manager
// or no such entity.
Ogre::Entity* ContextEntity(const CString& entityName);
