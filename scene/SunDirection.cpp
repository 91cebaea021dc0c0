// The direction towards the host's sun light, in the host's axis order.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/SceneContext.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>

namespace {

const char* const SunLightName = "SunLight";

// The host sets the sun's direction on the light itself; that direction is
// the one reported, not one derived from a scene node.
Ogre::Vector3 LightOwnDirection(const Ogre::Light& light)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return light.getDirection();
#pragma GCC diagnostic pop
}

} // namespace

AcGeVector3d CCreateGLTFObj::LightSunDirection()
{
    Ogre::SceneManager* scene = ContextSceneManager();
    if (!scene || !scene->hasLight(SunLightName))
        return AcGeVector3d::kIdentity;
    const Ogre::Light* light = scene->getLight(SunLightName);
    if (!light)
        return AcGeVector3d::kIdentity;
    // Towards the sun is against the light's direction; the host's up axis
    // is the engine's third one.
    const Ogre::Vector3 d = LightOwnDirection(*light);
    return AcGeVector3d(-d.x, -d.z, -d.y);
}
