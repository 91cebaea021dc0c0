// The scene manager and root scene node of the current render context.
#pragma once

namespace Ogre {
class SceneManager;
class SceneNode;
}

// The context's scene manager, or null.
Ogre::SceneManager* ContextSceneManager();

// The context's root scene node, or null when there is no scene manager or
// it answers none.
Ogre::SceneNode* ContextRootNode();
