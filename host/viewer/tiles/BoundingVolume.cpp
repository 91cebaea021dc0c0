/*
 * Turns a box, a sphere or a region into one sphere. BoundingSphereOf chooses by kind: boxes and
 * spheres have their centre moved by the world matrix and their radius multiplied by MaxScaleOf,
 * while a region is sampled as earth-centred points. The values are indexed unchecked, so they
 * must already have the length their kind needs.
 */
#include "BoundingVolume.h"

#include "Orientation.h"

#include "gltf/Transforms.h"

#include <algorithm>
#include <cmath>

namespace tiles {

namespace {

double Length(const Vec3& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

Sphere BoxSphere(const std::vector<double>& v, const gltf::Matrix& world)
{
    Sphere s;
    s.centre = gltf::TransformPoint(world, {v[0], v[1], v[2]});
    double squared = 0;
    // Values 3 to 11 are the three half axes. When these are perpendicular, the root of all nine
    // squares is the half diagonal: lengths 2, 3 and 6 give 4 + 9 + 36 = 49, so 7 before scaling.
    for (size_t i = 3; i < 12; ++i)
        squared += v[i] * v[i];
    s.radius = std::sqrt(squared) * MaxScaleOf(world);
    return s;
}

// The sphere about the region's corners and edge midpoints.
Sphere RegionSphere(const std::vector<double>& v)
{
    std::vector<Vec3> points;
    for (double lon : {v[0], (v[0] + v[2]) / 2, v[2]})
        for (double lat : {v[1], (v[1] + v[3]) / 2, v[3]})
            for (double h : {v[4], v[5]})
                points.push_back(CartographicToCartesian(lon, lat, h));
    Vec3 lo = points[0], hi = points[0];
    for (const Vec3& p : points)
        for (size_t c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], p[c]);
            hi[c] = std::max(hi[c], p[c]);
        }
    Sphere s;
    s.centre = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
    for (const Vec3& p : points)
        s.radius = std::max(s.radius, Length({p[0] - s.centre[0], p[1] - s.centre[1], p[2] - s.centre[2]}));
    return s;
}

} // namespace

double MaxScaleOf(const gltf::Matrix& m)
{
    double scale = 0;
    // Takes the longest of the first three columns; the translation in the fourth does not affect
    // lengths.
    for (int c = 0; c < 3; ++c)
        scale = std::max(scale, Length({m[c * 4], m[c * 4 + 1], m[c * 4 + 2]}));
    return scale;
}

Sphere BoundingSphereOf(const BoundingVolume& volume, const gltf::Matrix& world)
{
    switch (volume.kind) {
    case BoundingVolume::Kind::Box: return BoxSphere(volume.values, world);
    case BoundingVolume::Kind::Region: return RegionSphere(volume.values);
    case BoundingVolume::Kind::Sphere: {
        Sphere s;
        s.centre = gltf::TransformPoint(world, {volume.values[0], volume.values[1], volume.values[2]});
        s.radius = volume.values[3] * MaxScaleOf(world);
        return s;
    }
    }
    return {};
}

} // namespace tiles
