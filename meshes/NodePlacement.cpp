#include "meshes/NodePlacement.h"

#include <OgreSceneNode.h>

namespace {

// Whether all ten numbers of the placement are finite, in one test: x - x
// is 0 for a finite x and NaN for an infinite or NaN one, and a NaN carries
// through the sum. Every placement is checked, and ten tests with a branch
// each cost more than the sum.
bool IsFinitePlacement(const NodePlacement& p)
{
    const Ogre::Vector3& t = p.translation;
    const Ogre::Vector3& s = p.scale;
    const Ogre::Quaternion& q = p.orientation;
    const float sum = ((t.x - t.x) + (t.y - t.y) + (t.z - t.z)) + ((s.x - s.x) + (s.y - s.y) + (s.z - s.z)) +
                      ((q.w - q.w) + (q.x - q.x) + (q.y - q.y) + (q.z - q.z));
    return sum == 0.0f;
}

} // namespace

std::optional<NodePlacement> PlacementOf(const AcGeMatrix3d& transform)
{
    const DecomposedAxes parts = DecomposeAxes(transform);
    const NodePlacement placement{parts.translation, parts.scale, parts.Orientation()};
    if (!IsFinitePlacement(placement))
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
