#include "TilesetHolding.h"

#include <string>

namespace vexascene {

namespace {

// Each block the allocator hands out carries its header and is rounded up
// to 16 bytes (glibc's malloc on 64-bit; others are alike).
constexpr std::uint64_t kBlockOverhead = 16;
// The streamer's entries for each tile: its parent and its depth, each a
// hash map's node and bucket.
constexpr std::uint64_t kStreamerMapBytes = 2 * (48 + 8);

std::uint64_t Allocated(std::uint64_t bytes)
{
    return bytes == 0 ? 0 : bytes + kBlockOverhead;
}

std::uint64_t HeapOf(const std::string& text)
{
    // Short strings live inside the object.
    return text.capacity() > std::string().capacity() ? Allocated(text.capacity() + 1) : 0;
}

// Beside the tile's own object, which its parent's children hold.
std::uint64_t HeapOf(const tiles::Tile& tile)
{
    std::uint64_t bytes = HeapOf(tile.id) + HeapOf(tile.content) + HeapOf(tile.external) +
                          Allocated(tile.volume.values.capacity() * sizeof(double)) +
                          Allocated(tile.children.capacity() * sizeof(tiles::Tile)) + kStreamerMapBytes;
    for (const tiles::Tile& child : tile.children)
        bytes += HeapOf(child);
    return bytes;
}

} // namespace

std::uint64_t TreeBytes(const tiles::Tileset& tileset)
{
    return sizeof(tiles::Tileset) + HeapOf(tileset.file) + HeapOf(tileset.folder) + HeapOf(tileset.version) +
           HeapOf(tileset.root);
}

} // namespace vexascene
