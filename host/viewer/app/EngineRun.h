// The engine as the viewer runs it for a picture or a window: the display
// it renders on, the engine itself and the shader cache, started in that
// order on this thread; and its stop, which the process may skip once the
// picture is written.
#pragma once

#include "stages/Display.h"
#include "stages/EngineMessages.h"
#include "stages/HostEngine.h"
#include "stages/Notes.h"
#include "stages/Options.h"
#include "stages/ShaderCache.h"
#include "stages/Timings.h"

#include <optional>

namespace viewer {

struct RunningEngine {
    std::optional<Display> display;
    EngineMessages messages; // hears the engine from its start, so outlives it
    std::optional<HostEngine> engine;
};

void StartEngine(const Options& options, const ShaderCache& cache, Notes& notes, RunningEngine& running);

// Once the picture is written, the engine's stop (scene, resources, GL
// context, plugins, the parsed models) changes nothing anyone sees, and the
// process's end gives all of it back at once. The engine is stopped after
// all where a leak check looks at the process's end, and where the driver's
// shader cache is written: the driver finishes its cache writes when its
// context goes.
bool EndsWithoutEngineStop(const Options& options);

// The exception being handled as the viewer's own error: its own and the
// reader's as they are, any other as the engine's failure. Call inside a
// catch block while the engine still runs: an engine exception may carry
// code of a plugin that stopping the engine unloads.
[[noreturn]] void ThrowAsViewerError();

// The programs the engine holds: one per distinct shader text, however many
// tiles use it.
size_t EnginePrograms();

// Stops the engine (or only lets the library go, and ends the process with
// success, as above), timed; prints the timings when asked.
void StopEngine(const Options& options, RunningEngine& running, Timings& timings, Timings::Clock::time_point runStart);

} // namespace viewer
