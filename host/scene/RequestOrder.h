// The order in which missing tiles are asked for and built: parents before
// children, so that the coarse picture is there soonest; among tiles of one
// depth, the one that errs by the most pixels; among those (leaves, whose
// geometric error is often 0), the nearest to the camera.
#pragma once

#include "tiles/Selection.h"
#include "tiles/Tileset.h"

#include <vector>

namespace vexascene {

struct TileNeed {
    const tiles::Tile* tile = nullptr;
    unsigned depth = 0; // below the root
    double screenSpaceError = 0;
    double distance = 0; // from the camera to the tile's bounding sphere
};

TileNeed NeedOf(const tiles::Selected& selected, unsigned depth, const tiles::View& view);

// The tiles, most needed first; ties keep their order.
std::vector<const tiles::Tile*> MostNeededFirst(std::vector<TileNeed> needs);

} // namespace vexascene
