// Removing movable objects from object and layer nodes; the nodes stay.
#pragma once

#include "VexaOgreAppGLTF/platform/CString.h"

namespace Ogre {
class SceneManager;
class SceneNode;
}

// Removes every object attached to the node and to all nodes below it.
void DestroyAttachedObjects(Ogre::SceneManager* sceneManager, Ogre::SceneNode* node);

// Removes the first object attached directly to the node whose name equals
// objectName ignoring case; children are not searched.
void DestroyNamedObject(Ogre::SceneNode* node, Ogre::SceneManager* sceneManager, const CString& objectName);
