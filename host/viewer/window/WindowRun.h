// --window: the built scene in a window the user turns, clicks and
// switches, frame after frame, instead of the one frame of PNG mode.
#pragma once

#include "stages/HostEngine.h"
#include "stages/Options.h"

#include <functional>

namespace viewer {

// Runs until Escape, the window's closing, or `options.frames` frames;
// writes screenshots beside `options.output`. With `options.timings` the
// frame times go to standard error at the end. `viewMoved` runs before each
// frame whose camera differs from the last one's: the uniforms the host
// computes from the view follow it there.
void RunWindow(const Options& options, HostEngine& engine, const std::function<void()>& viewMoved = {});

} // namespace viewer
