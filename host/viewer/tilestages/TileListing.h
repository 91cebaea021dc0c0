// `--list` for 3D Tiles: a tileset's tree with the tiles the fitted view
// would draw, or one tile's tables (batch table with its first rows) and
// the glTF it carries.
#pragma once

#include "stages/Options.h"
#include "tiles/TileContent.h"
#include "tiles/Tileset.h"

#include <ostream>

namespace tileview {

void PrintTilesetListing(const tiles::Tileset& tileset, const viewer::Options& options, std::ostream& out);

// `folder` is where the tile's glTF finds its files.
void PrintTileListing(const tiles::TileContent& tile, const std::string& folder, std::ostream& out);

} // namespace tileview
