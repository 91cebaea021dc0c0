#include "meshes/NodePlacement.h"

#include "frame/FiniteValues.h"
#include "meshes/DecomposeTransform.h"

#include <OgreSceneNode.h>

bool IsPlaceable(const AcGeMatrix3d& transform)
{
    const DecomposedTransform parts = DecomposeTransform(transform);
    return IsFinite(parts.translation) && IsFinite(parts.scale) && IsFinite(parts.Orientation());
}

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
