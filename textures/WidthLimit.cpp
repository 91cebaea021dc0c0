/*
 * Shrinks images that are too wide, computing the height in integers.
 */
#include "textures/WidthLimit.h"

#include "textures/ResizeLimit.h"

#include <OgreImage.h>

#include <cstdint>

bool LimitWidth(Ogre::Image& image, unsigned int maxWidth)
{
    if (maxWidth == 0)
        return false;
    const std::uint64_t width = image.getWidth();
    // Also catches width 0, which would otherwise divide by zero below.
    if (width <= maxWidth)
        return true;
    // Height times maximum width can pass 32 bits; it is formed in 64.
    const std::uint64_t height = static_cast<std::uint64_t>(image.getHeight()) * maxWidth / width;
    // Must precede the 16-bit casts; 3000x1 limited to 1000 gives height 0.
    if (!FitsEngineResize(maxWidth, height))
        return false;
    image.resize(static_cast<Ogre::ushort>(maxWidth), static_cast<Ogre::ushort>(height),
                 Ogre::Image::FILTER_BILINEAR);
    return true;
}
