// Directions and placements used by instanced models and tilesets:
// octahedron-encoded unit vectors, the WGS84 east-north-up frame and the
// placement of one instance.
#pragma once

#include "gltf/Model.h"

#include <array>

namespace tiles {

using Vec3 = std::array<double, 3>;

// A unit vector from its two octahedron-encoded components in [0, range].
Vec3 DecodeOctahedron(double x, double y, double range);

Vec3 Normalised(const Vec3& v);
Vec3 Cross(const Vec3& a, const Vec3& b);

// East, north and up at a point given in earth-centred coordinates, on the
// WGS84 ellipsoid; at the poles east is +Y.
void EastNorthUp(const Vec3& position, Vec3& east, Vec3& north, Vec3& up);

// translation * rotation (columns right, up, right x up) * scale, column-major.
gltf::Matrix Placement(const Vec3& position, const Vec3& right, const Vec3& up, const Vec3& scale);

// Earth-centred coordinates of a longitude and latitude in radians and a
// height in metres above the WGS84 ellipsoid.
Vec3 CartographicToCartesian(double longitude, double latitude, double height);

} // namespace tiles
