// A glTF file read as the viewer shows it: the material variant asked for
// must exist, a glTF taken out of a tile speaks its producer's dialect, and
// instanced nodes are prepared. No engine yet.
#pragma once

#include "Notes.h"
#include "Options.h"

#include "gltf/Model.h"
#include "gltf/Resources.h"

namespace viewer {

// Throws LoadError, or ViewerError for a variant the file lacks.
gltf::Model LoadModelFile(const Options& options, Notes& notes, gltf::ReadBudget& budget);

} // namespace viewer
