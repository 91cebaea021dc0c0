// Gives an object node the placement of a host transform: local position,
// orientation and scale relative to its layer node.
#pragma once

#include "platform/AcGe.h"

namespace Ogre {
class SceneNode;
}

// A node just created, still at its initial state.
void PlaceNewNode(Ogre::SceneNode* node, const AcGeMatrix3d& transform);

// A node that has been placed before: its earlier placement is dropped first.
void ReplaceNodePlacement(Ogre::SceneNode* node, const AcGeMatrix3d& transform);
