/*
 * Merges the world boxes of the attached, visible entities and manual objects and returns the
 * corners.
 */
#include "ShownBounds.h"

#include <OgreAxisAlignedBox.h>
#include <OgreMovableObject.h>
#include <OgreSceneManager.h>

namespace viewer {

std::vector<std::array<double, 3>> ShownBoundsCorners(Ogre::SceneManager& scene)
{
    Ogre::AxisAlignedBox box;
    for (const char* type : {"Entity", "ManualObject"})
        for (const auto& named : scene.getMovableObjects(type))
            if (named.second->isAttached() && named.second->isVisible())
                box.merge(named.second->getWorldBoundingBox(true));
    std::vector<std::array<double, 3>> corners;
    // A box nothing was merged into is null and one can also be infinite; neither is finite, so
    // both give no corners.
    if (!box.isFinite())
        return corners;
    for (const Ogre::Vector3& c : box.getAllCorners())
        corners.push_back({double(c.x), double(c.y), double(c.z)});
    return corners;
}

} // namespace viewer
