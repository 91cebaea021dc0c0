/*
 * Turns the vertex order of a glTF line primitive into index pairs: an empty index list is first
 * replaced by 0 .. vertexCount - 1, then separate lines pass through and strips and loops are
 * unrolled.
 */
#include "Lines.h"

#include <numeric>

namespace prepare {

namespace {

constexpr int kLines = 1;
constexpr int kLoop = 2;

} // namespace

std::vector<std::uint32_t> LineList(int mode, const std::vector<std::uint32_t>& indices, size_t vertexCount)
{
    std::vector<std::uint32_t> source = indices;
    if (source.empty()) {
        source.resize(vertexCount);
        std::iota(source.begin(), source.end(), 0u);
    }
    if (mode == kLines) {
        // An odd last index has no partner and is dropped: 5 indices give 2 lines.
        source.resize(source.size() / 2 * 2);
        return source;
    }
    std::vector<std::uint32_t> out;
    if (source.size() < 2)
        return out;
    out.reserve(source.size() * 2);
    // Indices 4 7 9 give 4 7 and 7 9; a loop then adds 9 4.
    for (size_t i = 1; i < source.size(); ++i)
        out.insert(out.end(), {source[i - 1], source[i]});
    // A loop of two vertices would draw the same line twice.
    if (mode == kLoop && source.size() > 2)
        out.insert(out.end(), {source.back(), source.front()});
    return out;
}

} // namespace prepare
