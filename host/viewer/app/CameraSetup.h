// Where the picture is taken from: fitted to the scene's bounds (default),
// or one of the file's cameras.
#pragma once

#include "HostEngine.h"
#include "Notes.h"

#include "gltf/SceneGraph.h"

#include <string>
#include <vector>

namespace viewer {

// `choice` is "fit", "file" (the first node with a camera) or a node id;
// throws ViewerError(kExitUsage) for a node without camera.
void SetUpCamera(const gltf::Model& model, const std::vector<gltf::PlacedNode>& placed, const std::string& choice,
                 HostEngine& engine, Notes& notes);

} // namespace viewer
