// The city's tileset: a quadtree over the city, every tile a batched model
// of its boxes, children replacing their parent as the view comes nearer.
#pragma once

#include "CityLayout.h"
#include "TileFiles.h"

#include <string>

namespace examples {

// tileset.json: Z up, the city's centre at the origin, box volumes.
std::string CityTilesetJson(const CityLayout& city);

// Where a tile's content lies inside the tileset's folder.
std::string CityTilePath(const TileAddress& tile);

// The batched model of a tile, its boxes placed about the tile's centre.
Bytes CityTileB3dm(const CityLayout& city, const TileAddress& tile);

} // namespace examples
