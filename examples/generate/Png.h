// A small PNG writer (8-bit RGB, stored deflate blocks) so that the example
// textures need no image library.
#pragma once

#include <cstdint>
#include <vector>

namespace examples {

std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgb, int width, int height);

} // namespace examples
