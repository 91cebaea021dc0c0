// Nodes the library creates have their place among their parent's children
// remembered, so that they can leave the parent without a search through
// all its children: in a layer of many object nodes that search is what a
// removal would cost. The library keeps the places itself, never on the
// node, so that no library code rides on engine objects.
#pragma once

namespace Ogre {
class Node;
}

// Records that the child is its parent's last child, as a child just
// created is.
void RememberPositionAsLastChild(Ogre::Node* child);

// The children of the parent are about to go with it: their places are
// forgotten.
void ForgetChildPositions(const Ogre::Node& parent);

// Takes the child away from its parent (nothing when it has none). The
// parent's other children end in the order the engine's own removal leaves
// them: the last child moves into the freed place. The remembered place is
// checked before use; a node moved by anyone else is searched for instead.
void DetachFromParent(Ogre::Node* child);
