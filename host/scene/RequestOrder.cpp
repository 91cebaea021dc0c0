/*
 * Ranks tiles by how much the view needs them. NeedOf measures one selected tile against the view;
 * MostNeededFirst sorts such measures and keeps just the tile pointers, which it does not own.
 */
#include "RequestOrder.h"

#include "tiles/BoundingVolume.h"

#include <algorithm>
#include <cmath>

namespace vexascene {

TileNeed NeedOf(const tiles::Selected& selected, unsigned depth, const tiles::View& view)
{
    const tiles::Sphere sphere = tiles::BoundingSphereOf(selected.tile->volume, selected.tile->world);
    const double dx = sphere.centre[0] - view.position[0], dy = sphere.centre[1] - view.position[1],
                 dz = sphere.centre[2] - view.position[2];
    // Measured to the sphere's surface: a centre 10 away with radius 4 gives 6. With radius 12 the
    // camera is inside, and -2 becomes 0.
    const double distance = std::max(0.0, std::sqrt(dx * dx + dy * dy + dz * dz) - sphere.radius);
    return TileNeed{selected.tile, depth, selected.screenSpaceError, distance};
}

std::vector<const tiles::Tile*> MostNeededFirst(std::vector<TileNeed> needs)
{
    // Depth outranks error: a tile at depth 1 with error 2 comes before one at depth 2 with error
    // 50.
    std::stable_sort(needs.begin(), needs.end(), [](const TileNeed& a, const TileNeed& b) {
        if (a.depth != b.depth)
            return a.depth < b.depth;
        if (a.screenSpaceError != b.screenSpaceError)
            return a.screenSpaceError > b.screenSpaceError;
        return a.distance < b.distance;
    });
    std::vector<const tiles::Tile*> tiles;
    tiles.reserve(needs.size());
    for (const TileNeed& need : needs)
        tiles.push_back(need.tile);
    return tiles;
}

} // namespace vexascene
