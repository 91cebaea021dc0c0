#include "textures/WidthLimit.h"

#include <OgreImage.h>

#include <cstdint>

namespace {

constexpr std::uint64_t kMaxResizeSize = 0xFFFF;

} // namespace

bool LimitWidth(Ogre::Image& image, unsigned int maxWidth)
{
    if (maxWidth == 0)
        return false;
    const std::uint64_t width = image.getWidth();
    if (width <= maxWidth)
        return true;
    // Height times maximum width can pass 32 bits; it is formed in 64.
    const std::uint64_t height = static_cast<std::uint64_t>(image.getHeight()) * maxWidth / width;
    if (maxWidth > kMaxResizeSize || height < 1 || height > kMaxResizeSize)
        return false;
    image.resize(static_cast<Ogre::ushort>(maxWidth), static_cast<Ogre::ushort>(height),
                 Ogre::Image::FILTER_BILINEAR);
    return true;
}
