// The sizes the engine's image resizing can take.
#pragma once

#include <cstdint>

// The engine resizes to 16-bit sizes: a larger size would wrap (a power of
// two above the limit becomes 0), and it crashes on a size of 0.
inline bool FitsEngineResize(std::uint64_t width, std::uint64_t height)
{
    constexpr std::uint64_t kMaxResizeSize = 0xFFFF;
    return width >= 1 && height >= 1 && width <= kMaxResizeSize && height <= kMaxResizeSize;
}
