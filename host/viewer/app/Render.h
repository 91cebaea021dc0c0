// The one render of every run, a glTF file's and a tileset's alike: the
// scene is read on a thread of its own while the engine starts (display,
// the engine with its messages heard, the shader cache), then every model
// goes through the same stages (SceneBuild.h) under the camera the options
// choose, at the moment they choose; the frame is written as a PNG, each
// phase timed.
#pragma once

#include "stages/Notes.h"
#include "stages/Options.h"
#include "stages/SceneModel.h"
#include "stages/Timings.h"

#include "gltf/Resources.h"
#include "gltf/Transforms.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace viewer {

struct Scene {
    std::deque<SceneModel> models;
    // What --camera fit frames when the models draw nothing (a tileset's
    // volume), in the viewer's frame; otherwise it frames what they draw.
    std::vector<gltf::Vector3> emptyOutline;
    std::string whyNothingIsDrawn; // when no entity is placed; empty: as the one model tells
    std::optional<size_t> tiles;   // the tiles drawn, for the closing line of a tileset's run
};

// Reads the scene without touching the engine, charging what it reads to the
// run's budget; throws LoadError or ViewerError.
using SceneReader = std::function<Scene()>;

// Returns the exit code, or ends the process once the picture is written
// where nothing is left to do but give the memory back.
int RenderScene(const Options& options, Notes& notes, gltf::ReadBudget& budget, const SceneReader& read,
                Timings::Clock::time_point runStart);

} // namespace viewer
