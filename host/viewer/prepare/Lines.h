// Line topology as the library takes it: line lists. Loops and strips
// become lists; a non-indexed primitive gets indices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace prepare {

// Line-list indices, two per line, for glTF modes 1 (lines), 2 (loop) and
// 3 (strip); `indices` empty means 0 .. vertexCount - 1. A loop closes from
// its last vertex back to its first.
std::vector<std::uint32_t> LineList(int mode, const std::vector<std::uint32_t>& indices, size_t vertexCount);

} // namespace prepare
