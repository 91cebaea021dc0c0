// A selected tile's content read into models, without the engine: its file
// read inside the tileset's folder, its kind told apart, each model placed
// on the tile's layer in the viewer's frame. Each tile has a budget of its
// own (the same byte limit as a file), which its build goes on charging.
// The builder gives every model a name no other model of the scene has, so
// one builder serves the whole scene, one tile at a time.
#pragma once

#include "stages/SceneModel.h"

#include "gltf/Resources.h"
#include "tiles/Tileset.h"
#include "tilestages/TileBuilder.h"

#include <deque>

namespace vexascene {

struct ReadTile {
    std::deque<viewer::SceneModel> models;
    gltf::ReadBudget budget;
};

// Throws LoadError naming the tile and the fault.
ReadTile ReadTileModels(const tiles::Tileset& tileset, const tiles::Tile& tile, tileview::TileBuilder& builder,
                        std::uint64_t maxBytes);

} // namespace vexascene
