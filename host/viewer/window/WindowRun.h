// --window: the open scene in a window the user turns, clicks and switches,
// frame after frame, instead of the one frame of PNG mode. Each frame the
// scene is updated for the camera first, so that a tileset's tiles stream
// in and out as the view moves.
#pragma once

#include "stages/HostEngine.h"
#include "stages/Options.h"

#include <VexaGltfScene/GltfScene.h>

namespace viewer {

// Runs until Escape, the window's closing, or `options.frames` frames;
// writes screenshots beside `options.output`. With `options.timings` the
// frame times go to standard error at the end. Space plays the scene's
// animations from `options.time` (or 0) on.
void RunWindow(const Options& options, HostEngine& engine, vexa::GltfScene& scene);

} // namespace viewer
