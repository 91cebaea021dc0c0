/*
 * Turns encoded or earth-centred input into unit directions and column-major placements.
 * DecodeOctahedron and EastNorthUp finish in Normalised, so a vector without a usable length
 * becomes +Z instead of NaN. Placement takes its third axis from Cross and relies on the caller
 * for perpendicular unit axes.
 */
#include "Orientation.h"

#include <cmath>

namespace tiles {

namespace {

constexpr double kRadiusA = 6378137.0;        // WGS84 semi-major axis
constexpr double kRadiusB = 6356752.3142451793; // semi-minor axis

double Sign(double v)
{
    return v < 0 ? -1.0 : 1.0;
}

} // namespace

Vec3 Normalised(const Vec3& v)
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(length > 0) || !std::isfinite(length))
        return {0, 0, 1};
    return {v[0] / length, v[1] / length, v[2] / length};
}

Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vec3 DecodeOctahedron(double x, double y, double range)
{
    double u = x / range * 2.0 - 1.0, v = y / range * 2.0 - 1.0;
    const double z = 1.0 - std::fabs(u) - std::fabs(v);
    // A negative z means the lower hemisphere, folded over the square's corners: with range 255,
    // (255, 255) gives u = v = 1 and z = -1, which unfolds to (0, 0, -1).
    if (z < 0) {
        const double oldU = u;
        u = (1.0 - std::fabs(v)) * Sign(oldU);
        v = (1.0 - std::fabs(oldU)) * Sign(v);
    }
    return Normalised({u, v, z});
}

void EastNorthUp(const Vec3& position, Vec3& east, Vec3& north, Vec3& up)
{
    const double a2 = kRadiusA * kRadiusA, b2 = kRadiusB * kRadiusB;
    // Dividing by the squared radii gives the ellipsoid's surface normal, not the direction from
    // its centre.
    up = Normalised({position[0] / a2, position[1] / a2, position[2] / b2});
    // On the axis Normalised would return +Z for east, parallel to up, and north would be zero.
    const bool atPole = std::fabs(position[0]) < 1e-9 && std::fabs(position[1]) < 1e-9;
    east = atPole ? Vec3{0, 1, 0} : Normalised({-position[1], position[0], 0});
    north = Cross(up, east);
}

gltf::Matrix Placement(const Vec3& position, const Vec3& right, const Vec3& up, const Vec3& scale)
{
    const Vec3 forward = Cross(right, up);
    return {right[0] * scale[0],   right[1] * scale[0],   right[2] * scale[0],   0,
            up[0] * scale[1],      up[1] * scale[1],      up[2] * scale[1],      0,
            forward[0] * scale[2], forward[1] * scale[2], forward[2] * scale[2], 0,
            position[0],           position[1],           position[2],           1};
}

Vec3 CartographicToCartesian(double longitude, double latitude, double height)
{
    // The squared eccentricity; at a pole n * (1 - e2) comes to kRadiusB.
    const double e2 = 1.0 - (kRadiusB * kRadiusB) / (kRadiusA * kRadiusA);
    const double sinLat = std::sin(latitude);
    const double n = kRadiusA / std::sqrt(1.0 - e2 * sinLat * sinLat);
    return {(n + height) * std::cos(latitude) * std::cos(longitude),
            (n + height) * std::cos(latitude) * std::sin(longitude), (n * (1.0 - e2) + height) * sinLat};
}

} // namespace tiles
