// How the host's layer paths and node names map onto the scene graph: one
// layer node per layer path (slashes become backslashes) directly under the
// root scene node, object nodes under the layer nodes.
#pragma once

#include "VexaOgreAppGLTF/platform/CString.h"

#include <OgrePrerequisites.h>

namespace Ogre {
class SceneNode;
}

enum class LayerResolution {
    FindOrCreate, // a missing layer node is created under the root
    FindOrRoot,   // a missing layer node, or an empty path, gives the root
    FindOrFail,   // a missing layer node, or an empty path, gives null
};

// The layer path with every '/' replaced by '\'; empty for an empty path.
CString LayerNodeName(const CString& layerPath);

// The direct child of that name, or null (never throws).
Ogre::SceneNode* FindChildNode(Ogre::SceneNode* parent, const CString& childName);
// The same for a name already in the engine's form (frame/EngineString.h),
// so that a caller who needs the name twice converts it once.
Ogre::SceneNode* FindChildByEngineName(Ogre::SceneNode* parent, const Ogre::String& childName);

// The layer node, the root, or null, as the mode says.
Ogre::SceneNode* ResolveLayerNode(Ogre::SceneNode* root, const CString& layerPath, LayerResolution mode);

// Creates a named child at the origin with identity orientation, remembering
// its place for DetachFromParent; the engine's duplicate-name exception
// reaches the caller.
Ogre::SceneNode* CreateNamedChild(Ogre::SceneNode* parent, const CString& childName);
Ogre::SceneNode* CreateChildByEngineName(Ogre::SceneNode* parent, const Ogre::String& childName);
