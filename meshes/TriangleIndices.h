// The triangle indices of the host's meshes, immediate and shader meshes
// alike: only whole triangles are drawn, and an index past the vertices would
// have the GPU read outside the vertex buffer.
#pragma once

#include "VexaOgreAppGLTF/Records.h"

#include <cstddef>

// The number of indices that make whole triangles.
std::size_t WholeTriangleIndexCount(const IndexArray& indices);

// Whether the first `count` indices all name one of `vertexCount` vertices
// (true for none).
bool IndicesWithinVertices(const IndexArray& indices, std::size_t count, std::size_t vertexCount);
