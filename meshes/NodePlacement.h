// Gives an object node the placement of a host transform: local position,
// orientation and scale relative to its layer node.
#pragma once

#include "meshes/DecomposeTransform.h"
#include "VexaOgreAppGLTF/platform/AcGe.h"

#include <optional>

namespace Ogre {
class SceneNode;
}

// What a node takes of a host transform.
struct NodePlacement {
    Ogre::Vector3 translation;
    Ogre::Vector3 scale;
    Ogre::Quaternion orientation;
};

// The transform's parts, or nullopt unless they give a finite position,
// orientation and scale. A NaN or infinite entry (or one beyond float range)
// would give a node NaN parts, and the engine stops the process on its
// assertions for those. Decomposed once, and the orientation made once, for
// the check and the placement, from the 3 x 3 rotation.
std::optional<NodePlacement> PlacementOf(const AcGeMatrix3d& transform);

// A node just created, still at its initial state.
void PlaceNewNode(Ogre::SceneNode* node, const NodePlacement& placement);

// A node that has been placed before: its earlier placement is dropped first.
void ReplaceNodePlacement(Ogre::SceneNode* node, const NodePlacement& placement);
