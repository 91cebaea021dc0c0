/*
 * Unrolls triangle primitives into index triples and cuts index lists into chunks small enough for
 * 16-bit indices. TriangleList supplies the list, and SplitIntoChunks hands it to
 * SplitPrimitivesIntoChunks with three corners per primitive. Each chunk carries the original
 * numbers of its vertices, from which the caller can gather the vertex data; a vertex used in
 * several chunks is repeated in each.
 */
#include "Triangles.h"

#include <numeric>

namespace prepare {

namespace {

constexpr int kTriangles = 4;
constexpr int kStrip = 5;
constexpr int kFan = 6;
constexpr std::uint32_t kUnmapped = 0xFFFFFFFFu;

} // namespace

std::vector<std::uint32_t> TriangleList(int mode, const std::vector<std::uint32_t>& indices, size_t vertexCount)
{
    std::vector<std::uint32_t> source = indices;
    if (source.empty()) {
        source.resize(vertexCount);
        std::iota(source.begin(), source.end(), 0u);
    }
    if (mode == kTriangles) {
        // Indices left over after the last whole triangle are dropped: 8 indices give 2 triangles.
        source.resize(source.size() / 3 * 3);
        return source;
    }
    std::vector<std::uint32_t> out;
    // A strip 0 1 2 3 gives 0 1 2 and 2 1 3, a fan 0 1 2 and 0 2 3. Fewer than three indices, or
    // another mode, give an empty list.
    for (size_t i = 2; i < source.size(); ++i) {
        if (mode == kStrip) {
            // Every second triangle of a strip is wound the other way round.
            if (i % 2 == 0)
                out.insert(out.end(), {source[i - 2], source[i - 1], source[i]});
            else
                out.insert(out.end(), {source[i - 1], source[i - 2], source[i]});
        } else if (mode == kFan) {
            out.insert(out.end(), {source[0], source[i - 1], source[i]});
        }
    }
    return out;
}

std::vector<Chunk> SplitIntoChunks(const std::vector<std::uint32_t>& triangles, size_t vertexCount, size_t limit)
{
    return SplitPrimitivesIntoChunks(triangles, 3, vertexCount, limit);
}

std::vector<Chunk> SplitPrimitivesIntoChunks(const std::vector<std::uint32_t>& list, size_t corners,
                                             size_t vertexCount, size_t limit)
{
    std::vector<Chunk> chunks;
    // When everything fits, the vertices keep their numbers and even unused ones stay. This path
    // returns one chunk even for an empty list, while the path below then returns none. The
    // indices are narrowed to 16 bits, so `limit` must not exceed 65536.
    if (vertexCount <= limit) {
        Chunk whole;
        whole.vertices.resize(vertexCount);
        std::iota(whole.vertices.begin(), whole.vertices.end(), 0u);
        whole.indices.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() / corners * corners));
        chunks.push_back(std::move(whole));
        return chunks;
    }
    // Maps an original vertex number to its place in the current chunk. Every index in the list
    // must be below vertexCount, as it is used here as a subscript.
    std::vector<std::uint32_t> local(vertexCount, kUnmapped);
    Chunk current;
    // Only the entries this chunk used are reset, which spares a pass over all vertices for each
    // chunk. It has to happen before the move empties the vertex list.
    auto finish = [&]() {
        for (std::uint32_t v : current.vertices)
            local[v] = kUnmapped;
        chunks.push_back(std::move(current));
        current = Chunk();
    };
    for (size_t t = 0; t + corners <= list.size(); t += corners) {
        // With limit 4, triangles 0 1 2 and 2 1 3 fill a chunk; 2 3 4 would add a fifth vertex, so
        // it opens a new one with vertices 2 3 4 and indices 0 1 2. A new vertex repeated within
        // one primitive counts twice, which can only cut early. `limit` must be at least
        // `corners`, or a single primitive would overfill a chunk.
        size_t fresh = 0;
        for (size_t k = 0; k < corners; ++k)
            fresh += local[list[t + k]] == kUnmapped ? 1 : 0;
        if (current.vertices.size() + fresh > limit)
            finish();
        for (size_t k = 0; k < corners; ++k) {
            std::uint32_t& slot = local[list[t + k]];
            if (slot == kUnmapped) {
                slot = static_cast<std::uint32_t>(current.vertices.size());
                current.vertices.push_back(list[t + k]);
            }
            current.indices.push_back(static_cast<std::uint16_t>(slot));
        }
    }
    if (!current.indices.empty())
        finish();
    return chunks;
}

} // namespace prepare
