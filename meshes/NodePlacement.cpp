#include "meshes/NodePlacement.h"

#include "meshes/DecomposeTransform.h"

#include <OgreSceneNode.h>

#include <cmath>

namespace {

bool IsFinite(const Ogre::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(const Ogre::Quaternion& q)
{
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

} // namespace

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
