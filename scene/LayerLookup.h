// How teardown and display state find their nodes in the current context.
#pragma once

#include "VexaOgreAppGLTF/platform/CString.h"

namespace Ogre {
class SceneNode;
}

// The layer node of an existing layer; null for an empty path, a missing
// layer or a context without a scene.
Ogre::SceneNode* FindExistingLayer(const CString& layerPath);

// The object node under the layer, or directly under the root when the layer
// does not exist; null when there is no such node or no scene.
Ogre::SceneNode* FindObjectNode(const CString& layerPath, const CString& nodeName);
