// The viewer on 3D Tiles content: a tileset or a single tile file, listed
// or shown in the window (tile selection for the view fitted to its root
// volume, each selected tile read into models on a layer named by its
// path); their pictures are taken through the scene library (ScenePicture.h).
#pragma once

#include "stages/Notes.h"
#include "stages/Options.h"
#include "stages/Timings.h"

#include <string>

namespace tileview {

// Renders (or lists) the input; returns the exit code. Errors are thrown as
// in the rest of the viewer (LoadError, ViewerError).
int RunTiles(const viewer::Options& options, viewer::Notes& notes, viewer::Timings::Clock::time_point runStart);

} // namespace tileview
