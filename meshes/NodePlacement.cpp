#include "meshes/NodePlacement.h"

#include "meshes/DecomposeTransform.h"

#include <OgreSceneNode.h>

void PlaceNewNode(Ogre::SceneNode* node, const AcGeMatrix3d& transform)
{
    const DecomposedTransform parts = DecomposeTransform(transform);
    node->setScale(parts.scale);
    node->rotate(parts.Orientation(), Ogre::Node::TS_PARENT);
    node->translate(parts.translation, Ogre::Node::TS_PARENT);
}

void ReplaceNodePlacement(Ogre::SceneNode* node, const AcGeMatrix3d& transform)
{
    const DecomposedTransform parts = DecomposeTransform(transform);
    node->resetToInitialState();
    node->rotate(parts.Orientation(), Ogre::Node::TS_PARENT);
    node->setScale(parts.scale);
    node->translate(parts.translation, Ogre::Node::TS_PARENT);
}
