// A tileset read as one picture: the tiles selected for the picture's view
// (fitted to the root volume, or placed by hand) in double precision, each
// read into the tileset's models with the one budget they all share, and
// what the picture frames when they draw nothing.
#pragma once

#include "SceneReading.h"

#include "stages/Notes.h"
#include "stages/Options.h"

#include <set>
#include <string>
#include <vector>

namespace vexascene {

// Throws ViewerError(kExitUsage) when a style names a tile (layer) that is
// not among `layers`, before anything of the tiles is read.
void RequireStyledTilesDrawn(const std::vector<viewer::FeatureStyle>& styles, const std::set<std::string>& layers);

// Fills `read` (its tileset read, its budget the run's) with the selected
// tiles' models. Throws LoadError for a tile that fails, but one whose
// content is missing (left out with a note).
void ReadPictureTiles(ReadContent& read, const viewer::Options& options, viewer::Notes& notes);

} // namespace vexascene
