// A selected tile's content read into models, without the engine, so that
// it may run on any thread: its file read inside the tileset's folder, its
// kind told apart, each model placed on the tile's layer in the viewer's
// frame. Each tile has a budget of its own (the same byte limit as a file),
// which its build goes on charging. Its models are named apart from the
// scene's (tileview::NameInScene gives them the scene's names before they
// are built).
#pragma once

#include "stages/Options.h"
#include "stages/SceneModel.h"

#include "gltf/Resources.h"
#include "tiles/Tileset.h"

#include <cstdint>
#include <deque>

namespace vexascene {

struct ReadTile {
    std::deque<viewer::SceneModel> models;
    gltf::ReadBudget budget;
};

// Throws LoadError naming the tile and the fault. Reads only what it is
// given: the tileset, the tile and the options are not changed.
ReadTile ReadTileModels(const tiles::Tileset& tileset, const tiles::Tile& tile, const viewer::Options& options,
                        std::uint64_t maxBytes);

} // namespace vexascene
