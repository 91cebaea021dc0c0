#include "textures/RawLevels.h"

#include <OgrePixelFormat.h>

#include <cstdint>

namespace {

// No pixel format packs more than this many pixels into a byte, so a larger
// full-size level cannot fit the buffer; checking it first keeps the size
// arithmetic below far from overflow.
constexpr std::uint64_t kMaxPixelsPerByte = 16;

bool IsPixelFormat(int format)
{
    return format > Ogre::PF_UNKNOWN && format < Ogre::PF_COUNT;
}

std::uint64_t LevelBytes(std::uint32_t width, std::uint32_t height, Ogre::PixelFormat format)
{
    return Ogre::PixelUtil::getMemorySize(width, height, 1, format);
}

} // namespace

// Whether size bytes hold the levels, laid out as Ogre::Image::calculateSize
// lays them out. The levels are summed here instead, because a large mipmap
// count would keep the engine's loop running long past the 1 x 1 level.
bool BufferHoldsLevels(unsigned int size, int width, int height, int format, int numMipmaps)
{
    if (width < 1 || height < 1 || numMipmaps < 0 || !IsPixelFormat(format))
        return false;
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPixelsPerByte * size)
        return false;
    const auto pixelFormat = static_cast<Ogre::PixelFormat>(format);
    std::uint32_t w = static_cast<std::uint32_t>(width);
    std::uint32_t h = static_cast<std::uint32_t>(height);
    const std::uint64_t levels = static_cast<std::uint64_t>(numMipmaps) + 1;
    std::uint64_t needed = 0;
    std::uint64_t level = 0;
    for (; level < levels && (w > 1 || h > 1); ++level) {
        needed += LevelBytes(w, h, pixelFormat);
        if (w > 1) w /= 2;
        if (h > 1) h /= 2;
    }
    // The remaining levels, from the first 1 x 1 one on, are all 1 x 1.
    needed += (levels - level) * LevelBytes(1, 1, pixelFormat);
    return needed <= size;
}
