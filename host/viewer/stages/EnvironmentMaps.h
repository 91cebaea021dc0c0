// Image-based lighting from an equirectangular picture of the surroundings:
// specular levels where level i is the picture blurred by the GGX lobe of
// roughness i / (levels - 1), and the diffuse irradiance as nine spherical
// harmonics. Both are computed on the CPU once a run, at small sizes (the
// renderer may be a software one).
#pragma once

#include <array>
#include <vector>

namespace viewer {

// Linear RGB radiance, row 0 looking straight up (+Y), column 0 looking
// down +Z, the middle column down -Z.
struct EquirectImage {
    int width = 0;
    int height = 0;
    std::vector<float> rgb; // width * height * 3

    std::array<float, 3> Texel(int x, int y) const;
    // Bilinear, wrapping round the horizon and clamped at the poles.
    std::array<float, 3> Sample(float u, float v) const;
};

// The direction a picture's point looks along, u and v in [0, 1].
std::array<float, 3> EquirectDirection(float u, float v);

// The levels are stacked in one picture, each at the size of the first:
// GLSL ES 1.00 cannot choose a mipmap level in a fragment shader, so the
// shader picks a level by its place and blends two of them.
struct EnvironmentMaps {
    int width = 0; // of one level
    int levelHeight = 0;
    int levels = 0;
    std::vector<float> stacked; // RGB floats, width x (levelHeight * levels), level 0 on top
    // Coefficients of E(n) / pi for the basis 1, y, z, x, xy, yz, 3z^2 - 1, xz, x^2 - y^2
    // (constants of the basis included), each RGB.
    std::array<std::array<float, 3>, 9> irradiance{};
};

// `source` of any size; it is box-filtered to the chain's top level first.
EnvironmentMaps PrefilterEnvironment(const EquirectImage& source);

// A neutral studio: a soft light sky over a grey floor, a large soft box
// above and behind the viewer to the right and a weaker strip to the left.
EquirectImage StudioSky(int width, int height);

} // namespace viewer
