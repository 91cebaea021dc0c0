// The ImageToMipmap family: decoding an encoded image into a level buffer
// (power-of-two levels, largest first, back to back, in a block the caller
// frees with array delete), or into an image object with the library's
// mipmap chain, which the caller frees with DestoryImage.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "textures/ImageDecoding.h"
#include "textures/MipChain.h"
#include "textures/NearestPowerOfTwo.h"
#include "textures/ResizeLimit.h"

#include <OgreImage.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

size_t LevelSize(int width, int height, Ogre::PixelFormat format)
{
    return Ogre::PixelUtil::getMemorySize(static_cast<Ogre::uint32>(width), static_cast<Ogre::uint32>(height), 1,
                                          format);
}

// The bytes of `count` levels from width x height down, each halved.
size_t LevelBufferSize(int width, int height, int count, Ogre::PixelFormat format)
{
    size_t total = 0;
    for (int level = 0; level < count; ++level) {
        total += LevelSize(width, height, format);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    return total;
}

// A level of the source's own size is copied: the engine's scale would
// resample it all the same, at the cost of a full bilinear pass.
void MakeLevel(const Ogre::PixelBox& from, const Ogre::PixelBox& level)
{
    if (from.getWidth() == level.getWidth() && from.getHeight() == level.getHeight())
        Ogre::PixelUtil::bulkPixelConversion(from, level);
    else
        Ogre::Image::scale(from, level, Ogre::Image::FILTER_BILINEAR);
}

struct ImageRelease {
    void operator()(Ogre::Image* image) const { CCreateGLTFObj::DestoryImage(image); }
};

} // namespace

bool CCreateGLTFObj::ImageToMipmap(void* data, unsigned int size, unsigned char*& levels, unsigned int& totalSize,
                                   int& width, int& height, int& format, int& levelCount)
{
    totalSize = 0;
    if (!data)
        return false;

    // Decoding and resizing are not guarded: their exceptions reach the host.
    // The level buffer is scoped until it is handed out, so nothing leaks on
    // that path.
    Ogre::Image image;
    DecodeImage(CopyIntoStream(data, size), image);
    int w = NearestPowerOfTwoOfSize(image.getWidth());
    int h = NearestPowerOfTwoOfSize(image.getHeight());
    if (!FitsEngineResize(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h)))
        return false;
    width = w;
    height = h;
    format = static_cast<int>(image.getFormat());

    const int count = LibraryMipCount(image.getWidth(), image.getHeight());
    const Ogre::PixelFormat pixels = image.getFormat();
    // Each level is scaled straight into its place in the caller's block, so
    // no level is copied after it is made.
    std::unique_ptr<unsigned char[]> block(new unsigned char[LevelBufferSize(w, h, count, pixels)]);
    unsigned char* at = block.get();
    Ogre::PixelBox previous = image.getPixelBox();
    for (int level = 1; level <= count; ++level) {
        levelCount = level;
        // Each level is made from the one made just before.
        const Ogre::PixelBox made(static_cast<Ogre::uint32>(w), static_cast<Ogre::uint32>(h), 1, pixels, at);
        MakeLevel(previous, made);
        const size_t bytes = LevelSize(w, h, pixels);
        totalSize += static_cast<unsigned int>(bytes);
        at += bytes;
        previous = made;
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
    }
    levels = block.release();
    return true;
}

bool CCreateGLTFObj::ImageToMipmap(void* data, unsigned int size, void*& image)
{
    if (!data)
        return false;
    try {
        std::unique_ptr<Ogre::Image, ImageRelease> chain(OGRE_NEW Ogre::Image());
        if (!DecodeToMipChain(data, size, *chain))
            return false;
        image = chain.release();
        return true;
    } catch (...) {
        return false;
    }
}
