// The viewer on a glTF file (1.0 or 2.0, .gltf or .glb): listed, or read
// as the one model of the scene the render builds.
#pragma once

#include "stages/Notes.h"
#include "stages/Options.h"
#include "stages/Timings.h"

namespace viewer {

// Returns the exit code; errors are thrown (LoadError, ViewerError).
int RunFile(const Options& options, Notes& notes, Timings::Clock::time_point runStart);

} // namespace viewer
