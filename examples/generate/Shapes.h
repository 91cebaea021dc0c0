// Geometry of the examples: a unit box with per-face normals and texture
// coordinates, a height field, and the colours of both.
#pragma once

#include <cstdint>
#include <vector>

namespace examples {

struct Geometry {
    std::vector<float> positions; // x, y, z per vertex
    std::vector<float> normals;
    std::vector<float> uvs;       // u, v per vertex
    std::vector<std::uint32_t> indices;
};

// The box from -0.5 to 0.5, 24 vertices, 12 triangles wound counter-clockwise.
Geometry Box();

// A sphere of radius 0.5 around the origin: `rings` bands of `segments`
// quads, normals outwards, texture coordinates around and down.
Geometry Sphere(int segments, int rings);

// A rolling height field of (columns + 1) x (rows + 1) vertices over
// [-width/2, width/2] x [-depth/2, depth/2], two triangles per cell.
Geometry HeightField(int columns, int rows, float width, float depth);
float HeightAt(float x, float z);

// RGB texture: a checker board with a border.
std::vector<std::uint8_t> CheckerTexture(int size);

} // namespace examples
