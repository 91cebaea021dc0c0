// Walking a layer or object node with everything below it.
#pragma once

#include <OgreSceneNode.h>

// Visits the node and then, depth first, every scene node below it. The
// visit may change what is attached to a node, not which nodes there are.
template <class Visit>
void ForEachSceneNode(Ogre::SceneNode* node, const Visit& visit)
{
    visit(node);
    for (Ogre::Node* child : node->getChildren())
        if (auto* childNode = dynamic_cast<Ogre::SceneNode*>(child))
            ForEachSceneNode(childNode, visit);
}
