/*
 * Generates the example shapes and a checker texture from formulas. Box, Sphere and HeightField
 * return positions, normals, texture coordinates and triangle indices in step: entry i of each
 * vertex list belongs to vertex i. Triangles run counter-clockwise seen from the side the normals
 * point to.
 */
#include "Shapes.h"

#include <cmath>

namespace examples {

Geometry Box()
{
    // Each face: normal, then the two in-plane axes u and v (u x v = normal).
    const float faces[6][9] = {
        {0, 0, 1, 1, 0, 0, 0, 1, 0},  {0, 0, -1, -1, 0, 0, 0, 1, 0}, {1, 0, 0, 0, 0, -1, 0, 1, 0},
        {-1, 0, 0, 0, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 0, 0, 0, -1},  {0, -1, 0, 1, 0, 0, 0, 0, 1},
    };
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    Geometry g;
    for (std::uint32_t f = 0; f < 6; ++f) {
        const float* n = faces[f];
        for (const auto& c : corners) {
            for (int k = 0; k < 3; ++k) {
                // The normal picks the face and the corner signs move along u and v, giving a cube
                // from -0.5 to 0.5. On the first face, corner (1, -1) lands at (0.5, -0.5, 0.5).
                // Corners are not shared between faces, as each face needs its own normal: 24
                // vertices in all.
                g.positions.push_back(0.5f * (n[k] + c[0] * n[3 + k] + c[1] * n[6 + k]));
                g.normals.push_back(n[k]);
            }
            g.uvs.push_back(0.5f * (c[0] + 1));
            g.uvs.push_back(0.5f * (1 - c[1]));
        }
        const std::uint32_t b = f * 4;
        g.indices.insert(g.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    return g;
}

Geometry Sphere(int segments, int rings)
{
    Geometry g;
    // Both loops include their end value. The last column repeats the first position with u = 1
    // instead of 0, so the texture does not run backwards across the seam. Segments and rings must
    // be above zero, as both are divisors.
    for (int r = 0; r <= rings; ++r) {
        const float polar = float(M_PI) * float(r) / float(rings);
        for (int s = 0; s <= segments; ++s) {
            const float around = 2 * float(M_PI) * float(s) / float(segments);
            // The minus on z makes s run to the right seen from outside, which the winding of the
            // indices below relies on.
            const float n[3] = {std::sin(polar) * std::cos(around), std::cos(polar), -std::sin(polar) * std::sin(around)};
            g.positions.insert(g.positions.end(), {0.5f * n[0], 0.5f * n[1], 0.5f * n[2]});
            g.normals.insert(g.normals.end(), {n[0], n[1], n[2]});
            g.uvs.insert(g.uvs.end(), {float(s) / float(segments), float(r) / float(rings)});
        }
    }
    const auto at = [segments](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
            g.indices.insert(g.indices.end(), {at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s), at(r + 1, s + 1),
                                               at(r, s + 1)});
    return g;
}

float HeightAt(float x, float z)
{
    return 0.6f * std::sin(x * 0.9f) * std::cos(z * 0.7f) + 0.25f * std::sin(x * 2.3f + z * 1.7f);
}

Geometry HeightField(int columns, int rows, float width, float depth)
{
    Geometry g;
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            const float x = width * (float(c) / float(columns) - 0.5f);
            const float z = depth * (float(r) / float(rows) - 0.5f);
            const float e = 0.01f;
            // Slopes come from central differences of HeightAt, so the normals follow any change
            // to that formula. The surface normal is (-dx, 1, -dz) scaled to unit length.
            const float dx = (HeightAt(x + e, z) - HeightAt(x - e, z)) / (2 * e);
            const float dz = (HeightAt(x, z + e) - HeightAt(x, z - e)) / (2 * e);
            const float length = std::sqrt(dx * dx + 1 + dz * dz);
            g.positions.insert(g.positions.end(), {x, HeightAt(x, z), z});
            g.normals.insert(g.normals.end(), {-dx / length, 1 / length, -dz / length});
            g.uvs.insert(g.uvs.end(), {float(c) / float(columns), float(r) / float(rows)});
        }
    }
    const std::uint32_t stride = static_cast<std::uint32_t>(columns + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rows); ++r) {
        for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(columns); ++c) {
            // Corners of one cell: a and b on this row, d and e on the next. With 2 columns the
            // stride is 3, so row 1, column 0 gives 3, 4, 6 and 7.
            const std::uint32_t a = r * stride + c, b = a + 1, d = a + stride, e = d + 1;
            g.indices.insert(g.indices.end(), {a, d, b, b, d, e});
        }
    }
    return g;
}

std::vector<std::uint8_t> CheckerTexture(int size)
{
    std::vector<std::uint8_t> rgb;
    // The size must be at least 8, or the cell is 0 and the divisions below fail. A multiple of 8
    // gives exactly eight cells each way.
    const int cell = size / 8;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool border = x < 2 || y < 2 || x >= size - 2 || y >= size - 2;
            const bool dark = ((x / cell) + (y / cell)) % 2 == 0;
            if (border)
                rgb.insert(rgb.end(), {40, 40, 48});
            else if (dark)
                rgb.insert(rgb.end(), {214, 92, 40});
            else
                rgb.insert(rgb.end(), {244, 226, 180});
        }
    }
    return rgb;
}

} // namespace examples
