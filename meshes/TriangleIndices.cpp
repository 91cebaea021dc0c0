#include "meshes/TriangleIndices.h"

#include <algorithm>

std::size_t WholeTriangleIndexCount(const IndexArray& indices)
{
    const int length = indices.length();
    return length > 0 ? static_cast<std::size_t>(length / 3) * 3 : 0;
}

bool IndicesWithinVertices(const IndexArray& indices, std::size_t count, std::size_t vertexCount)
{
    // The highest index decides; a loop without an early exit over millions
    // of indices runs at the speed of memory.
    const unsigned short* first = indices.asArrayPtr();
    unsigned short highest = 0;
    for (std::size_t i = 0; i < count; ++i)
        highest = std::max(highest, first[i]);
    return count == 0 || highest < vertexCount;
}
