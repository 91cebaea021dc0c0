// Why a run of tiles drew nothing, in the words a user can act on: a tree
// without content, content all outside the view, or tiles that hold nothing
// to draw.
#pragma once

#include "Tileset.h"

#include <string>

namespace tiles {

// The reason for a tileset of which `selectedTiles` tiles were selected and
// none placed anything.
std::string WhyTilesetDrawsNothing(const Tileset& tileset, size_t selectedTiles);

// The reason for a tile file alone that placed nothing.
std::string WhyTileDrawsNothing();

} // namespace tiles
