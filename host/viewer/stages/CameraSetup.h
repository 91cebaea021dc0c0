// Where the picture is taken from: fitted to the scene (default), or one of
// the file's cameras. The camera's matrices are handed back for the uniforms
// the host computes itself.
#pragma once

#include "HostEngine.h"
#include "Notes.h"
#include "Options.h"
#include "SceneModel.h"

#include "gltf/FittedView.h"
#include "gltf/ScenePose.h"
#include "gltf/Transforms.h"
#include "prepare/SemanticValues.h"

#include <deque>
#include <string>
#include <vector>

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

// `choice` is "fit", "file" (the first node with a camera) or a node id;
// throws ViewerError(kExitUsage) for a node without camera. The fitted view
// frames the scene's projected extent so that it fills 90 % of the image
// along the side where it reaches the edge first.
prepare::ViewState SetUpCamera(const gltf::Model& model, const gltf::ScenePose& pose, const std::string& choice,
                               HostEngine& engine, Notes& notes, const gltf::ViewRequest& request = {});

// Places `camera` on `node` as the models' camera node `choice` ("file":
// the first node with a camera) is placed, each model where it is placed;
// false when no model has that node. Throws ViewerError(kExitUsage) for a
// named node without camera.
bool PlaceAtModelCamera(const std::deque<SceneModel>& models, const std::string& choice, Ogre::Camera& camera,
                        Ogre::SceneNode& node);

// The same for the models of a run, each where it is placed: "fit" frames
// `fitPoints` (viewer's frame), a view beyond single precision being the
// fault of `file`; a camera is looked for in each model in turn.
prepare::ViewState SetUpCamera(const std::deque<SceneModel>& models, const std::vector<gltf::Vector3>& fitPoints,
                               const std::string& choice, HostEngine& engine, Notes& notes, const std::string& file,
                               const gltf::ViewRequest& request);

} // namespace viewer
