// Where the picture is taken from: fitted to the scene (default, CameraFit.h),
// or one of the file's cameras. The camera's matrices are handed back for
// the uniforms the host computes itself.
#pragma once

#include "CameraFit.h"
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
