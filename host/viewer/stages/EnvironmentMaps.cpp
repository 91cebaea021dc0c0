/*
 * Turns a picture of the surroundings into a stack of ever rougher specular levels and nine
 * diffuse coefficients. PrefilterEnvironment shrinks the source to 128 x 64 and halves that into a
 * chain of six pictures. The first goes into the stack as it is; for each later level Prefiltered
 * integrates every texel, reading the chain through SampleChain, and the result is enlarged to 128
 * x 64. Irradiance sums the second picture. EquirectDirection and UvOf must stay exact inverses,
 * or the light would be read from the wrong place.
 */
#include "EnvironmentMaps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace viewer {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kTopWidth = 128; // levels blurred at 128 x 64 down to 4 x 2
constexpr int kLevels = 6;
constexpr int kSamples = 96; // GGX samples for each texel of a blurred level

using Rgb = std::array<float, 3>;
using Vec3 = std::array<float, 3>;

float Dot(const Vec3& a, const Vec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vec3 Normalized(const Vec3& v)
{
    const float length = std::sqrt(Dot(v, v));
    return {v[0] / length, v[1] / length, v[2] / length};
}

Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Inverse of EquirectDirection for a unit vector: (0, 0, -1) gives u = 0.5, v = 0.5, and (1, 0, 0)
// gives u = 0.75. The clamp keeps acos from returning NaN when rounding leaves d[1] just above 1.
void UvOf(const Vec3& d, float& u, float& v)
{
    u = std::atan2(d[0], -d[2]) / (2.0f * kPi) + 0.5f;
    v = std::acos(std::clamp(d[1], -1.0f, 1.0f)) / kPi;
}

// Every texel the mean of the source texels its rectangle covers (at least one).
EquirectImage BoxFiltered(const EquirectImage& source, int width, int height)
{
    EquirectImage out{width, height, std::vector<float>(size_t(width) * size_t(height) * 3, 0.0f)};
    for (int y = 0; y < height; ++y) {
        // Integer bounds make neighbouring rectangles meet without a gap or overlap when
        // shrinking: from 300 columns to 128, column 1 covers columns 2 and 3 (300 / 128 = 2, 600
        // / 128 = 4). When enlarging, both bounds can be equal; max then keeps one texel, so n is
        // never zero.
        const int y0 = y * source.height / height, y1 = std::max(y0 + 1, (y + 1) * source.height / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * source.width / width, x1 = std::max(x0 + 1, (x + 1) * source.width / width);
            Rgb sum{0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const Rgb t = source.Texel(sx, sy);
                    for (int c = 0; c < 3; ++c)
                        sum[c] += t[c];
                }
            const float n = float((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 3; ++c)
                out.rgb[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)] = sum[c] / n;
        }
    }
    return out;
}

// The picture at every level of the chain, each box-filtered from the one before.
std::vector<EquirectImage> SourceChain(const EquirectImage& top)
{
    std::vector<EquirectImage> chain{top};
    while (int(chain.size()) < kLevels) {
        // BoxFiltered has finished before push_back can move the vector's storage, so the
        // reference is valid for as long as it is read.
        const EquirectImage& last = chain.back();
        chain.push_back(BoxFiltered(last, std::max(1, last.width / 2), std::max(1, last.height / 2)));
    }
    return chain;
}

// Blends the two pictures around a fractional level: lod 2.25 takes three quarters of level 2 and
// one quarter of level 3. Levels outside the chain are clamped, and at the last level both indices
// are the same.
Rgb SampleChain(const std::vector<EquirectImage>& chain, const Vec3& d, float lod)
{
    float u = 0, v = 0;
    UvOf(d, u, v);
    lod = std::clamp(lod, 0.0f, float(chain.size() - 1));
    const int lower = int(lod);
    const int upper = std::min(lower + 1, int(chain.size()) - 1);
    const float t = lod - float(lower);
    const Rgb a = chain[size_t(lower)].Sample(u, v), b = chain[size_t(upper)].Sample(u, v);
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

// Mirrors the 32 bits and scales by 2^-32, so 1, 2, 3 give 0.5, 0.25, 0.75: evenly spread values
// in [0, 1) without a random generator, and the same picture on every run.
float RadicalInverse(unsigned bits)
{
    bits = (bits << 16u) | (bits >> 16u);
    bits = ((bits & 0x55555555u) << 1u) | ((bits & 0xAAAAAAAAu) >> 1u);
    bits = ((bits & 0x33333333u) << 2u) | ((bits & 0xCCCCCCCCu) >> 2u);
    bits = ((bits & 0x0F0F0F0Fu) << 4u) | ((bits & 0xF0F0F0F0u) >> 4u);
    bits = ((bits & 0x00FF00FFu) << 8u) | ((bits & 0xFF00FF00u) >> 8u);
    return float(bits) * 2.3283064365386963e-10f;
}

// The surroundings seen in a mirror of that roughness along `n`, with the
// view along the normal (the split-sum assumption); samples of low
// probability read coarser levels of the source, so that few of them do.
Rgb Prefiltered(const std::vector<EquirectImage>& chain, const Vec3& n, float roughness)
{
    const float a = roughness * roughness, a2 = a * a;
    // The helper axis must not be parallel to n, or the cross product would be zero and Normalized
    // would divide by zero.
    const Vec3 up = std::fabs(n[1]) < 0.999f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const Vec3 tx = Normalized(Cross(up, n)), ty = Cross(n, tx);
    const float texelSolidAngle = 4.0f * kPi / float(chain[0].width * chain[0].height);
    Rgb sum{0, 0, 0};
    float weight = 0;
    for (int i = 0; i < kSamples; ++i) {
        const float phi = 2.0f * kPi * (float(i) + 0.5f) / float(kSamples);
        const float xi = RadicalInverse(unsigned(i));
        // Inverts the GGX distribution, so that half vectors fall where the lobe is strong. xi = 0
        // gives cosTheta = 1, a half vector along n; a smaller a2 keeps the others closer to it.
        const float cosTheta = std::sqrt((1.0f - xi) / (1.0f + (a2 - 1.0f) * xi));
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        Vec3 h;
        for (int c = 0; c < 3; ++c)
            h[c] = tx[c] * sinTheta * std::cos(phi) + ty[c] * sinTheta * std::sin(phi) + n[c] * cosTheta;
        const float nDotH = cosTheta;
        // Reflects the view, which is n itself, about h to get the direction the light comes from.
        Vec3 l;
        for (int c = 0; c < 3; ++c)
            l[c] = 2.0f * nDotH * h[c] - n[c];
        const float nDotL = Dot(n, l);
        if (nDotL <= 0.0f)
            continue;
        const float d = nDotH * nDotH * (a2 - 1.0f) + 1.0f;
        // The density of l is D * nDotH / (4 * vDotH); with the view along n the two cosines
        // cancel and D / 4 remains.
        const float pdf = a2 / (kPi * d * d) / 4.0f;
        const float sampleSolidAngle = 1.0f / (float(kSamples) * pdf + 1e-6f);
        // A texel one level down covers four times the solid angle, hence half the log2, plus one
        // level of extra smoothing. At roughness 1 the pdf is 1 / (4 pi), a sample covers about 85
        // top texels, and lod is about 4.2.
        const float lod = 0.5f * std::log2(sampleSolidAngle / texelSolidAngle) + 1.0f;
        const Rgb radiance = SampleChain(chain, l, lod);
        for (int c = 0; c < 3; ++c)
            sum[c] += radiance[c] * nDotL;
        weight += nDotL;
    }
    // The weight cannot be zero: sample 0 has xi = 0, so its l is n and it adds about 1.
    return {sum[0] / weight, sum[1] / weight, sum[2] / weight};
}

// Real spherical harmonics of bands 0 to 2. Their order and constants must match the band and
// scale tables in Irradiance.
std::array<float, 9> Basis(const Vec3& d)
{
    const float x = d[0], y = d[1], z = d[2];
    return {0.282095f,           0.488603f * y,     0.488603f * z,
            0.488603f * x,       1.092548f * x * y, 1.092548f * y * z,
            0.315392f * (3 * z * z - 1), 1.092548f * x * z, 0.546274f * (x * x - y * y)};
}

// Projected onto the harmonics, convolved with the cosine lobe and divided
// by pi: what a white diffuse surface facing n reflects.
std::array<std::array<float, 3>, 9> Irradiance(const EquirectImage& image)
{
    // The cosine lobe's factors pi, 2 pi / 3 and pi / 4 for the three bands, already divided by
    // pi.
    const float band[9] = {1.0f, 2.0f / 3, 2.0f / 3, 2.0f / 3, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f};
    std::array<std::array<float, 3>, 9> out{};
    for (int y = 0; y < image.height; ++y) {
        const float v = (float(y) + 0.5f) / float(image.height);
        // Rows near the poles cover less of the sphere; without the sine they would count as much
        // as the horizon.
        const float solidAngle = (2.0f * kPi / float(image.width)) * (kPi / float(image.height)) * std::sin(v * kPi);
        for (int x = 0; x < image.width; ++x) {
            const std::array<float, 9> basis = Basis(EquirectDirection((float(x) + 0.5f) / float(image.width), v));
            const Rgb t = image.Texel(x, y);
            for (int k = 0; k < 9; ++k)
                for (int c = 0; c < 3; ++c)
                    out[size_t(k)][size_t(c)] += t[c] * basis[size_t(k)] * solidAngle * band[k];
        }
    }
    // The shader evaluates the basis without its constants.
    const float scale[9] = {0.282095f, 0.488603f, 0.488603f, 0.488603f, 1.092548f,
                            1.092548f, 0.315392f, 1.092548f, 0.546274f};
    // A picture of constant radiance 1 comes out as about 1 in the first coefficient: 4 pi *
    // 0.282095 * 0.282095.
    for (int k = 0; k < 9; ++k)
        for (int c = 0; c < 3; ++c)
            out[size_t(k)][size_t(c)] *= scale[k];
    return out;
}

} // namespace

std::array<float, 3> EquirectDirection(float u, float v)
{
    const float phi = (u - 0.5f) * 2.0f * kPi, theta = v * kPi;
    return {std::sin(theta) * std::sin(phi), std::cos(theta), -std::sin(theta) * std::cos(phi)};
}

// Does not check its range: x must lie in [0, width) and y in [0, height).
std::array<float, 3> EquirectImage::Texel(int x, int y) const
{
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

std::array<float, 3> EquirectImage::Sample(float u, float v) const
{
    // Texel centres lie at half positions, hence the -0.5. Clamping fy to zero or more also lets
    // int() serve as floor, which fx, possibly negative, needs spelled out.
    const float fx = u * float(width) - 0.5f, fy = std::clamp(v * float(height) - 0.5f, 0.0f, float(height - 1));
    const int x0 = int(std::floor(fx)), y0 = int(fy);
    const float tx = fx - float(x0), ty = fy - float(y0);
    const int y1 = std::min(y0 + 1, height - 1);
    // C++ keeps the sign of a remainder, so the width is added back: u = 0 gives x0 = -1, which
    // wraps to the last column and blends it evenly with column 0.
    const int xa = ((x0 % width) + width) % width, xb = (xa + 1) % width;
    const Rgb a = Texel(xa, y0), b = Texel(xb, y0), c = Texel(xa, y1), d = Texel(xb, y1);
    Rgb out;
    for (int k = 0; k < 3; ++k)
        out[size_t(k)] = (a[size_t(k)] * (1 - tx) + b[size_t(k)] * tx) * (1 - ty) +
                         (c[size_t(k)] * (1 - tx) + d[size_t(k)] * tx) * ty;
    return out;
}

EnvironmentMaps PrefilterEnvironment(const EquirectImage& source)
{
    const std::vector<EquirectImage> chain = SourceChain(BoxFiltered(source, kTopWidth, kTopWidth / 2));
    EnvironmentMaps maps;
    maps.width = kTopWidth;
    maps.levelHeight = kTopWidth / 2;
    maps.levels = kLevels;
    maps.stacked = chain[0].rgb;
    // Starts at 1 because level 0 is a perfect mirror; roughness 0 would make d zero and the pdf 0
    // / 0 in Prefiltered. The steps are 0.2, 0.4 and so on up to 1.
    for (int level = 1; level < kLevels; ++level) {
        // Blurred at the level's own size, then enlarged to its place.
        EquirectImage blurred = chain[size_t(level)];
        const float roughness = float(level) / float(kLevels - 1);
        for (int y = 0; y < blurred.height; ++y)
            for (int x = 0; x < blurred.width; ++x) {
                const Vec3 n =
                    EquirectDirection((float(x) + 0.5f) / float(blurred.width), (float(y) + 0.5f) / float(blurred.height));
                // Reads from the chain, not from the copy being overwritten, so texels already
                // blurred do not feed later ones.
                const Rgb texel = Prefiltered(chain, n, roughness);
                std::copy(texel.begin(), texel.end(), blurred.rgb.begin() + (std::ptrdiff_t(y) * blurred.width + x) * 3);
            }
        for (int y = 0; y < maps.levelHeight; ++y)
            for (int x = 0; x < maps.width; ++x) {
                // Texels are appended, so levels, rows and columns must be visited in this order
                // for each level to land at its place in the stack.
                const Rgb texel = blurred.Sample((float(x) + 0.5f) / float(maps.width),
                                                 (float(y) + 0.5f) / float(maps.levelHeight));
                maps.stacked.insert(maps.stacked.end(), texel.begin(), texel.end());
            }
    }
    // Nine such smooth functions lose little at 64 x 32, which has a quarter of the texels.
    maps.irradiance = Irradiance(chain[1]);
    return maps;
}

} // namespace viewer
