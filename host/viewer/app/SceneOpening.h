// The viewer's command line as the scene library takes it, and the
// library's failures as the viewer's errors, with the exit codes the
// viewer has always given them.
#pragma once

#include "stages/ExitCodes.h"
#include "stages/Options.h"

#include <VexaGltfScene/GltfScene.h>

namespace viewer {

ExitCode ExitCodeOf(vexa::SceneErrorKind kind);

// Throws ViewerError with the result's message when it failed.
void Require(const vexa::SceneResult& result);

vexa::SceneOpenOptions OpenOptionsOf(const Options& options);

// The same for one picture (or a turntable) taken from the options' view.
vexa::SceneOpenOptions PictureOpenOptionsOf(const Options& options);

} // namespace viewer
