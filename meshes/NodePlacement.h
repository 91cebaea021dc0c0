// Gives an object node the placement of a host transform: local position,
// orientation and scale relative to its layer node.
#pragma once

#include "platform/AcGe.h"

namespace Ogre {
class SceneNode;
}

// Whether the transform gives a finite position, orientation and scale. A NaN
// or infinite entry (or one beyond float range) would give a node NaN parts,
// and the engine stops the process on its assertions for those.
bool IsPlaceable(const AcGeMatrix3d& transform);

// A node just created, still at its initial state.
void PlaceNewNode(Ogre::SceneNode* node, const AcGeMatrix3d& transform);

// A node that has been placed before: its earlier placement is dropped first.
void ReplaceNodePlacement(Ogre::SceneNode* node, const AcGeMatrix3d& transform);
