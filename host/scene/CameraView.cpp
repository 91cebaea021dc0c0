#include "CameraView.h"

#include "stages/CameraSetup.h"

#include <OgreCamera.h>
#include <OgreViewport.h>

namespace vexascene {

prepare::ViewState ViewStateOf(Ogre::Camera& camera, const Ogre::Viewport& viewport)
{
    return viewer::ViewOfCamera(camera, viewport.getActualWidth(), viewport.getActualHeight());
}

tiles::View TileViewOf(const tiles::Tileset& tileset, Ogre::Camera& camera, const Ogre::Viewport& viewport)
{
    const Ogre::Vector3 eye = camera.getDerivedPosition();
    std::vector<gltf::Plane> frustum;
    // The engine's planes face into the frustum, as the selection's do.
    const Ogre::Plane* planes = camera.getFrustumPlanes();
    for (int side = 0; side < 6; ++side) {
        // A far distance of 0 is infinite: that side bounds nothing.
        if (side == Ogre::FRUSTUM_PLANE_FAR && camera.getFarClipDistance() == 0)
            continue;
        frustum.push_back({{planes[side].normal.x, planes[side].normal.y, planes[side].normal.z}, planes[side].d});
    }
    return tiles::ViewFromViewerFrame(tileset, {eye.x, eye.y, eye.z}, frustum, camera.getFOVy().valueRadians(),
                                      double(viewport.getActualHeight()));
}

} // namespace vexascene
