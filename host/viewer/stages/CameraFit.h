// The fitted view on the engine's camera: the points framed from a side
// (or a camera placed by hand), and the matrices the camera then draws
// with, for the uniforms the host computes. Nothing of a model: a program
// that fits its camera to the outline the scene library gives needs only
// this.
#pragma once

#include "HostEngine.h"
#include "Options.h"

#include "gltf/FittedView.h"
#include "gltf/Transforms.h"
#include "prepare/SemanticValues.h"

#include <string>
#include <vector>

namespace Ogre {
class Camera;
class SceneNode;
} // namespace Ogre

namespace viewer {

// The side the fitted view is taken from (--view), or the placed camera
// (--camera-position, --camera-target).
gltf::ViewRequest ViewRequestOf(const Options& options);

// The fitted view of `points` (world coordinates): from the front right, a
// little above, filling 90 % of the image along the side reached first.
// Throws ViewerError(kExitInput) naming `file` when that view lies beyond
// what the engine holds.
prepare::ViewState FitCameraToPoints(const std::vector<gltf::Vector3>& points, HostEngine& engine,
                                     const std::string& file, const gltf::ViewRequest& request = {});

// The same for a scene's outline: only the points the engine can hold in
// single precision are framed (a box about the origin when none is).
prepare::ViewState FrameScenePoints(const std::vector<gltf::Vector3>& points, HostEngine& engine,
                                    const std::string& file, const gltf::ViewRequest& request = {});

// The same on any camera (on its node), seen in an image of width x height
// pixels.
prepare::ViewState FrameScenePoints(const std::vector<gltf::Vector3>& points, Ogre::Camera& camera,
                                    Ogre::SceneNode& node, int width, int height, const std::string& file,
                                    const gltf::ViewRequest& request);

// The view the engine's camera takes now, for the uniforms the host
// computes (a camera the user moves).
prepare::ViewState CurrentView(HostEngine& engine);

// The same for any camera, seen in an image of width x height pixels.
prepare::ViewState ViewOfCamera(Ogre::Camera& camera, int width, int height);

} // namespace viewer
