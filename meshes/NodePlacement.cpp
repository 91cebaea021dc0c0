#include "meshes/NodePlacement.h"

#include "frame/FiniteValues.h"

#include <OgreSceneNode.h>

std::optional<DecomposedTransform> PlacementOf(const AcGeMatrix3d& transform)
{
    DecomposedTransform parts = DecomposeTransform(transform);
    if (!IsFinite(parts.translation) || !IsFinite(parts.scale) || !IsFinite(parts.Orientation()))
        return std::nullopt;
    return parts;
}

void PlaceNewNode(Ogre::SceneNode* node, const DecomposedTransform& placement)
{
    node->setScale(placement.scale);
    node->rotate(placement.Orientation(), Ogre::Node::TS_PARENT);
    node->translate(placement.translation, Ogre::Node::TS_PARENT);
}

void ReplaceNodePlacement(Ogre::SceneNode* node, const DecomposedTransform& placement)
{
    node->resetToInitialState();
    node->rotate(placement.Orientation(), Ogre::Node::TS_PARENT);
    node->setScale(placement.scale);
    node->translate(placement.translation, Ogre::Node::TS_PARENT);
}
