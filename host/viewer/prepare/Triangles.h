// Primitive topology as the library takes it: triangle lists with 16-bit
// indices. Strips and fans become lists, non-indexed primitives get indices,
// and a primitive whose vertices do not fit 16-bit indices is cut into
// chunks that each do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace prepare {

// Triangle-list indices for glTF modes 4 (triangles), 5 (strip) and 6 (fan);
// `indices` empty means 0 .. vertexCount - 1.
std::vector<std::uint32_t> TriangleList(int mode, const std::vector<std::uint32_t>& indices, size_t vertexCount);

struct Chunk {
    std::vector<std::uint32_t> vertices; // original vertex numbers, in chunk order
    std::vector<std::uint16_t> indices;  // into `vertices`
};

constexpr size_t kChunkVertexLimit = 65535;

// Whole triangles, in order; every chunk has at most `limit` vertices.
std::vector<Chunk> SplitIntoChunks(const std::vector<std::uint32_t>& triangles, size_t vertexCount,
                                   size_t limit = kChunkVertexLimit);

// The same for primitives of `corners` indices each (2 for lines).
std::vector<Chunk> SplitPrimitivesIntoChunks(const std::vector<std::uint32_t>& list, size_t corners,
                                             size_t vertexCount, size_t limit = kChunkVertexLimit);

} // namespace prepare
