// The picture of a glTF file, a single tile or a tileset (its tiles chosen
// for the picture's view) through the scene library:
// the content is read on a thread of its own while the engine starts, then
// built into the engine's scene; the camera is the content's own or fitted
// to what it draws; the scene sets the view's values for it; the frame (or
// each frame of --orbit) is written as a PNG, picks printed, each phase
// timed.
#pragma once

#include "stages/Notes.h"
#include "stages/Options.h"
#include "stages/Timings.h"

namespace viewer {

// Returns the exit code, or ends the process once the picture is written
// where nothing is left to do but give the memory back. Errors are thrown
// as ViewerError.
int RenderPicture(const Options& options, Notes& notes, Timings::Clock::time_point runStart);

} // namespace viewer
