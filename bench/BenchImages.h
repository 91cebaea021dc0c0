// Encoded test images made in memory by the engine's own codecs.
#pragma once

#include <cstdint>
#include <vector>

namespace vexabench {

// A PNG of the given size, RGBA with 8 bits a channel: a smooth gradient
// under a fine noise, so that it neither compresses to nothing nor is
// pure noise.
std::vector<std::uint8_t> MakePng(int width, int height);

} // namespace vexabench
