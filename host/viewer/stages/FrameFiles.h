// Runs that write many frames (--orbit, --fly) name them after OUTPUT with
// the frame's number, and note each frame's camera so that the same picture
// can be taken again with --camera-position and --camera-target.
#pragma once

#include "gltf/Transforms.h"

#include <string>

namespace viewer {

// OUTPUT's name with the frame's number before its extension, as wide as
// the last frame's and at least three digits: turn.png, 4 of 12: turn-004.png.
std::string FrameFile(const std::string& output, long frame, long frames);

// "(camera at X,Y,Z, looking at X,Y,Z)", every digit a double keeps.
std::string CameraNote(const gltf::Vector3& eye, const gltf::Vector3& target);

} // namespace viewer
