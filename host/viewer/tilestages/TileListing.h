// `--list` for 3D Tiles: a tileset's tree with the tiles the fitted view
// would draw, or one tile's tables (batch table with its first rows) and
// the glTF it carries.
#pragma once

#include "stages/Options.h"
#include "tiles/TileContent.h"
#include "tiles/Tileset.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tileview {

void PrintTilesetListing(const tiles::Tileset& tileset, const viewer::Options& options, std::ostream& out);

// `folder` is where the tile's glTF finds its files.
void PrintTileListing(const tiles::TileContent& tile, const std::string& folder, std::ostream& out);

// The pieces each kind of tile lists itself with (TileKind.h).
void PrintBatchTable(const tiles::BatchTable& table, std::ostream& out);
void PrintGltf(const tiles::Bytes& glb, const std::string& name, const std::string& folder, std::ostream& out);
std::string CentreText(const std::optional<tiles::Vec3>& centre); // ", RTC_CENTER x y z", or empty
std::string Joined(const std::vector<std::string>& items);
const char* LayoutName(tiles::BatchedLayout layout);

} // namespace tileview
