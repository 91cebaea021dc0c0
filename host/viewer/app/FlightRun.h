// --fly: the camera flies a path over the input, a frame at a time. The
// input is opened through the scene library (vexa::GltfScene), which alone
// builds the content and is updated for every frame's camera; each frame is
// written as a PNG (or only the last, once every tile it selects is in).
#pragma once

#include "stages/Notes.h"
#include "stages/Options.h"
#include "stages/Timings.h"

namespace viewer {

// Returns the exit code; throws ViewerError.
int RunFlight(const Options& options, Notes& notes, Timings::Clock::time_point runStart);

} // namespace viewer
