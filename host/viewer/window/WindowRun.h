// --window: the built scene in a window the user turns, clicks and
// switches, frame after frame, instead of the one frame of PNG mode.
#pragma once

#include "stages/HostEngine.h"
#include "stages/Options.h"
#include "stages/Picker.h"
#include "stages/SceneModel.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace viewer {

// What the run tells the window about its scene.
struct WindowScene {
    // Runs before each frame whose camera differs from the last one's: the
    // uniforms the host computes from the view follow it there.
    std::function<void()> viewMoved;
    std::string summary; // shown in the title beside the frame time ("12 tiles, 30 entities")
    // The same counts, each named, for the window's corner ("tiles", "12").
    std::vector<std::pair<std::string, std::string>> counts;
    // What a picked feature says about itself, and where it lies.
    PropertiesOf propertiesOf;
    std::function<FeatureBox(const PickHit&)> featureBoxOf;
    // Moves the scene to a moment of its animations (space plays them).
    std::function<void(double seconds)> poseAt;
    double animationsLength = 0; // seconds; 0: nothing to play
    double startMoment = 0;      // where playing starts first (--time)
};

// Runs until Escape, the window's closing, or `options.frames` frames;
// writes screenshots beside `options.output`. With `options.timings` the
// frame times go to standard error at the end.
void RunWindow(const Options& options, HostEngine& engine, const WindowScene& scene = {});

} // namespace viewer
