// Tile bounding volumes: an oriented box, a sphere, or a region of
// longitude, latitude (WGS84 radians) and heights; each reduced to a sphere
// in the tileset's coordinates for selection and for fitting the view.
#pragma once

#include "gltf/Model.h"

#include <array>
#include <vector>

namespace tiles {

using Vec3 = std::array<double, 3>;

struct BoundingVolume {
    enum class Kind { Box, Sphere, Region } kind = Kind::Sphere;
    std::vector<double> values; // 12, 4 or 6 numbers as the tileset writes them
};

struct Sphere {
    Vec3 centre{0, 0, 0};
    double radius = 0;
};

// Boxes and spheres are placed by `world`; regions are earth-centred
// already and are not.
Sphere BoundingSphereOf(const BoundingVolume& volume, const gltf::Matrix& world);

// The largest factor by which `m` stretches a length.
double MaxScaleOf(const gltf::Matrix& m);

} // namespace tiles
