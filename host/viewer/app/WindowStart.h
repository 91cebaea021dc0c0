// The window opens on the picture PNG mode takes: a tileset's first tiles
// are selected by the camera fitted to its root volume, and once they are
// in, the camera is fitted to what they show, as PNG mode fits it.
#pragma once

#include "stages/HostEngine.h"
#include "stages/Options.h"

#include <VexaGltfScene/GltfScene.h>

namespace viewer {

// Updates the scene until none of the tiles the camera selects is loading
// (a few seconds at most), then fits the camera to what is shown (a
// camera the options place stays there). The window is drawn and answers
// meanwhile: false when it was closed (or Escape pressed) during the wait.
// A style naming a tile not drawn is refused (ViewerError) as PNG mode
// refuses it: for a tileset, after the first selection. Nothing more to do
// for a glTF file or a single tile.
bool FitToFirstTiles(const Options& options, vexa::GltfScene& scene, HostEngine& engine);

} // namespace viewer
