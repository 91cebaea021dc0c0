/*
 * Fits a short-lived camera, on a node of its own, to the given points and returns the resulting
 * view state. Both are held by smart pointers whose deleters hand them back to the scene manager,
 * also when the fitting throws.
 */
#include "PictureCamera.h"

#include "stages/CameraSetup.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <memory>

namespace vexascene {

prepare::ViewState PictureViewOf(Ogre::SceneManager& scene, const std::vector<gltf::Vector3>& points,
                                 const viewer::Options& picture)
{
    const auto dropCamera = [&scene](Ogre::Camera* camera) { scene.destroyCamera(camera); };
    const auto dropNode = [&scene](Ogre::SceneNode* node) { scene.destroySceneNode(node); };
    const std::unique_ptr<Ogre::Camera, decltype(dropCamera)> camera(scene.createCamera("vexa/picture camera"),
                                                                     dropCamera);
    // Declared after the camera, so it is destroyed first and the camera is off its node before it
    // goes.
    const std::unique_ptr<Ogre::SceneNode, decltype(dropNode)> node(scene.createSceneNode(), dropNode);
    camera->setAutoAspectRatio(true); // as a host's camera on its viewport
    node->attachObject(camera.get());
    return viewer::FrameScenePoints(points, *camera, *node, picture.width, picture.height, picture.input,
                                    viewer::ViewRequestOf(picture));
}

} // namespace vexascene
