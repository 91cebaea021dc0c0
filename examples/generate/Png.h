// A small PNG writer (8-bit RGB or RGBA, stored deflate blocks) so that the example
// textures need no image library.
#pragma once

#include <cstdint>
#include <vector>

namespace examples {

std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgb, int width, int height);
// `channels` 3 (RGB) or 4 (RGBA).
std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& pixels, int width, int height, int channels);

} // namespace examples
