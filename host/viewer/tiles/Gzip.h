// Tile files as servers store them: often gzip-compressed. Inflated with
// the system's zlib, never beyond a limit, so that a small hostile file
// cannot claim unbounded memory.
#pragma once

#include "TileBytes.h"

#include "gltf/Resources.h"

#include <string>

namespace tiles {

constexpr size_t kMaxInflatedBytes = size_t(512) << 20;

bool IsGzip(ByteView bytes);

// The inflated bytes; throws LoadError naming `file` for broken data or
// more than `limit` bytes. With a `budget`, the inflated bytes are charged
// to it, and inflating stops as soon as they would pass it.
Bytes Gunzip(ByteView bytes, const std::string& file, size_t limit = kMaxInflatedBytes,
             gltf::ReadBudget* budget = nullptr);

// `bytes` inflated when gzip-compressed, else unchanged.
Bytes InflateIfGzip(Bytes bytes, const std::string& file, size_t limit = kMaxInflatedBytes,
                    gltf::ReadBudget* budget = nullptr);

} // namespace tiles
