// Nodes the library creates remember their place among their parent's
// children, so that they can leave the parent without a search through all
// its children: in a layer of many object nodes that search is what a
// removal would cost.
#pragma once

namespace Ogre {
class Node;
}

// Records that the child is its parent's last child, as a child just
// created is.
void RememberPositionAsLastChild(Ogre::Node* child);

// Takes the child away from its parent (nothing when it has none). The
// parent's other children end in the order the engine's own removal leaves
// them: the last child moves into the freed place. The remembered place is
// checked before use; a node moved by anyone else is searched for instead.
void DetachFromParent(Ogre::Node* child);
