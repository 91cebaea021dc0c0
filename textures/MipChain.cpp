#include "textures/MipChain.h"

#include "textures/ImageDecoding.h"
#include "textures/NearestPowerOfTwo.h"

#include <OgreCodec.h>
#include <OgreDataStream.h>
#include <OgreImage.h>
#include <OgrePixelFormat.h>

#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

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
    const auto mipmaps = static_cast<Ogre::uint32>(LibraryMipCount(width, height));

    const size_t bytes = Ogre::Image::calculateSize(mipmaps, 1, width, height, depth, format);
    std::unique_ptr<Ogre::uchar, EngineFree> buffer(OGRE_ALLOC_T(Ogre::uchar, bytes, Ogre::MEMCATEGORY_GENERAL));
    Ogre::uchar* const levels = buffer.get();
    chain.loadDynamicImage(levels, width, height, depth, format, true, 1, mipmaps);
    buffer.release(); // the chain frees it from here on

    // The full-size level is copied while the first smaller level is scaled
    // from the decoded image, which holds the same pixels: the copy (a fresh
    // block faulted in page by page) took as long as that scale, one after
    // the other. The levels are the same bytes either way.
    const size_t fullSize = Ogre::PixelUtil::getMemorySize(width, height, depth, format);
    const Ogre::uchar* const source = decoded.getData();
    // Below a megabyte the copy is shorter than starting a thread.
    constexpr size_t kCopyAsideFrom = size_t(1) << 20;
    std::thread copier;
    if (fullSize >= kCopyAsideFrom) {
        try {
            copier = std::thread([levels, source, fullSize] { std::memcpy(levels, source, fullSize); });
        } catch (const std::system_error&) {
            // No thread to be had: the copy is made here, below.
        }
    }
    if (!copier.joinable())
        std::memcpy(levels, source, fullSize);
    struct JoinOnExit {
        std::thread& thread;
        ~JoinOnExit()
        {
            if (thread.joinable())
                thread.join();
        }
    } joinOnExit{copier};
    Ogre::Image::scale(decoded.getPixelBox(), chain.getPixelBox(0, 1), Ogre::Image::FILTER_BILINEAR);
    if (copier.joinable())
        copier.join();

    for (Ogre::uint32 level = 2; level <= mipmaps; ++level)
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
