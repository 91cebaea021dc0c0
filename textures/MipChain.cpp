/*
 * Turns encoded image bytes into a single engine image holding the full-size picture and its
 * smaller levels. DecodeToMipChain finds a codec and decodes into a temporary image. BuildMipChain
 * then sizes one buffer from LibraryMipCount, copies the picture in and scales the levels in
 * order.
 */
#include "textures/MipChain.h"

#include "textures/ImageDecoding.h"
#include "textures/NearestPowerOfTwo.h"

#include <OgreCodec.h>
#include <OgreDataStream.h>
#include <OgreImage.h>
#include <OgrePixelFormat.h>

#include <cstring>
#include <memory>

namespace {

constexpr int kMaxLevels = 5;

struct EngineFree {
    void operator()(Ogre::uchar* buffer) const { OGRE_FREE(buffer, Ogre::MEMCATEGORY_GENERAL); }
};

} // namespace

int LibraryMipCount(Ogre::uint32 width, Ogre::uint32 height)
{
    int w = NearestPowerOfTwoOfSize(width);
    int h = NearestPowerOfTwoOfSize(height);
    int count = 0;
    for (;;) {
        // Counted before the tests, so 8 x 8 gives 4 (three halvings, then a last pass at 1),
        // while 8 x 1 gives 1.
        ++count;
        if (w == 1)
            break;
        w /= 2;
        if (h == 1)
            break;
        h /= 2;
        if (count == kMaxLevels)
            break;
    }
    return count;
}

void BuildMipChain(const Ogre::Image& decoded, Ogre::Image& chain)
{
    const Ogre::uint32 width = decoded.getWidth();
    const Ogre::uint32 height = decoded.getHeight();
    const Ogre::uint32 depth = decoded.getDepth();
    const Ogre::PixelFormat format = decoded.getFormat();
    // Rounding affects only the count: 300 x 200 gives 5, from 256 x 256, but level 0 stays 300 x
    // 200.
    const auto mipmaps = static_cast<Ogre::uint32>(LibraryMipCount(width, height));

    const size_t bytes = Ogre::Image::calculateSize(mipmaps, 1, width, height, depth, format);
    std::unique_ptr<Ogre::uchar, EngineFree> buffer(OGRE_ALLOC_T(Ogre::uchar, bytes, Ogre::MEMCATEGORY_GENERAL));
    // Fills level 0 alone; the loop below writes the remaining levels.
    std::memcpy(buffer.get(), decoded.getData(), Ogre::PixelUtil::getMemorySize(width, height, depth, format));
    chain.loadDynamicImage(buffer.get(), width, height, depth, format, true, 1, mipmaps);
    buffer.release(); // the chain frees it from here on

    for (Ogre::uint32 level = 1; level <= mipmaps; ++level)
        Ogre::Image::scale(chain.getPixelBox(0, level - 1), chain.getPixelBox(0, level), Ogre::Image::FILTER_BILINEAR);
}

bool DecodeToMipChain(const void* data, unsigned int size, Ogre::Image& chain)
{
    Ogre::DataStreamPtr encoded = CopyIntoStream(data, size);
    Ogre::Codec* codec = FindImageCodec(encoded);
    if (!codec)
        return false;
    Ogre::Image decoded;
    DecodeWith(*codec, encoded, decoded);
    BuildMipChain(decoded, chain);
    return true;
}
