// What a streamed tileset holds beside its loaded tiles, counted against
// the scene's memory budget with them: its parsed tree, which stays for as
// long as the scene is open (a city of 21,845 tiles parses into megabytes),
// and the streamer's maps over it. The figure adds up what the tree's
// objects allocate, each allocation with the allocator's own header.
#pragma once

#include "tiles/Tileset.h"

#include <cstdint>

namespace vexascene {

std::uint64_t TreeBytes(const tiles::Tileset& tileset);

} // namespace vexascene
