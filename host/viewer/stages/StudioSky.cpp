/*
 * Paints a procedural studio environment into an equirectangular float image: a grey sky that
 * brightens upward, a darker floor and two soft round lights. StudioSky turns each pixel's centre
 * into a direction, and StudioRadiance adds up what is seen along it.
 */
#include "EnvironmentMaps.h"

#include <algorithm>
#include <cmath>

namespace viewer {

namespace {

using Vec3 = std::array<float, 3>;

// A soft-edged round light of `radiance` centred on `axis`, `size` its
// angular radius (radians).
float SoftBox(const Vec3& d, Vec3 axis, float size, float radiance)
{
    // Only the axis is normalised here; `d` has to be of unit length already.
    const float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    const float cosine = (d[0] * axis[0] + d[1] * axis[1] + d[2] * axis[2]) / length;
    // Rounding can push the cosine just past 1, where acos would give NaN.
    const float angle = std::acos(std::clamp(cosine, -1.0f, 1.0f));
    // The outer 35% of the radius fades: for size 0.22 the light is full up to 0.143 radians and
    // gone at 0.22.
    const float edge = std::clamp((size - angle) / (0.35f * size), 0.0f, 1.0f);
    return radiance * edge * edge * (3.0f - 2.0f * edge);
}

// Radiance seen along `d` (+Y up; the viewer's default view looks down -Z).
float StudioRadiance(const Vec3& d)
{
    const float up = d[1];
    const float sky = 0.32f + 0.28f * std::max(up, 0.0f);
    const float floor = 0.1f;
    // Blends floor into sky while `up` goes from about -0.083 to 0.083, so the horizon is no hard
    // line.
    const float horizon = std::clamp(up * 6.0f + 0.5f, 0.0f, 1.0f);
    float radiance = floor + (sky - floor) * horizon;
    radiance += SoftBox(d, {0.45f, 0.7f, 0.55f}, 0.22f, 6.0f);
    radiance += SoftBox(d, {-0.85f, 0.25f, 0.45f}, 0.16f, 2.0f);
    return radiance;
}

} // namespace

EquirectImage StudioSky(int width, int height)
{
    EquirectImage image{width, height, {}};
    image.rgb.reserve(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float radiance =
                StudioRadiance(EquirectDirection((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height)));
            image.rgb.insert(image.rgb.end(), {radiance, radiance, radiance});
        }
    return image;
}

} // namespace viewer
