/*
 * Turns a host transform into translation, scale and orientation and applies them to a scene node.
 * The placing functions do not check their values, so a placement should come from PlacementOf.
 */
#include "meshes/NodePlacement.h"

#include "frame/FiniteValues.h"

#include <OgreSceneNode.h>

std::optional<NodePlacement> PlacementOf(const AcGeMatrix3d& transform)
{
    const DecomposedTransform parts = DecomposeTransform(transform);
    const NodePlacement placement{parts.translation, parts.scale, parts.Orientation()};
    if (!IsFinite(placement.translation) || !IsFinite(placement.scale) || !IsFinite(placement.orientation))
        return std::nullopt;
    return placement;
}

void PlaceNewNode(Ogre::SceneNode* node, const NodePlacement& placement)
{
    node->setScale(placement.scale);
    node->rotate(placement.orientation, Ogre::Node::TS_PARENT);
    node->translate(placement.translation, Ogre::Node::TS_PARENT);
}

void ReplaceNodePlacement(Ogre::SceneNode* node, const NodePlacement& placement)
{
    // Rotating and translating add to what the node already has, so without the reset a second
    // placement would pile up on the first.
    node->resetToInitialState();
    node->rotate(placement.orientation, Ogre::Node::TS_PARENT);
    node->setScale(placement.scale);
    node->translate(placement.translation, Ogre::Node::TS_PARENT);
}
