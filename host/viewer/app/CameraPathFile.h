// A camera path's file (--fly FILE): {"keys": [{"time": S, "position":
// [X, Y, Z], "target": [X, Y, Z]}, ...]}, at least one key, times
// increasing, every number finite.
#pragma once

#include "CameraPath.h"

#include <string>

namespace viewer {

// Throws ViewerError(kExitInput) naming `file` and its first fault.
CameraPath ReadCameraPath(const std::string& file);

} // namespace viewer
