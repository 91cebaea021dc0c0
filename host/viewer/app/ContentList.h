// `--list`: what a glTF file, a tile or a tileset holds, printed without
// starting the engine, as the scene library lists it.
#pragma once

#include "stages/Notes.h"
#include "stages/Options.h"

namespace viewer {

// Returns the exit code; errors are thrown as ViewerError.
int ListContent(const Options& options, Notes& notes);

} // namespace viewer
