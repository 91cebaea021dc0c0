// The library's mipmap chain against the engine's own calls for the same
// levels, byte for byte: the full-size level copied, each smaller level
// scaled bilinearly from the one before.
#include "textures/MipChain.h"

#include <gtest/gtest.h>

#include <OgreImage.h>
#include <OgrePixelFormat.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Fills one image level with noise that is the same on each run for a given seed. Neighbouring
// pixels differ strongly, so a different filter or source level shows up in the bytes. The test
// below feeds this noise both to BuildMipChain and to EngineChain, which makes the expected bytes
// with the engine's own scaling.
std::vector<Ogre::uchar> NoisePixels(Ogre::uint32 width, Ogre::uint32 height, Ogre::PixelFormat format,
                                     unsigned seed)
{
    std::vector<Ogre::uchar> pixels(Ogre::PixelUtil::getMemorySize(width, height, 1, format));
    std::mt19937 random(seed);
    for (Ogre::uchar& byte : pixels)
        byte = static_cast<Ogre::uchar>(random());
    return pixels;
}

std::vector<Ogre::uchar> EngineChain(const Ogre::Image& decoded, Ogre::uint32 mipmaps)
{
    // The mipmap count leaves out the full-size level, but the size returned includes it.
    std::vector<Ogre::uchar> block(Ogre::Image::calculateSize(mipmaps, 1, decoded.getWidth(), decoded.getHeight(), 1,
                                                              decoded.getFormat()));
    Ogre::Image chain;
    // With autoDelete false the image works directly on block and does not free it, so what scale
    // writes through the pixel boxes lands in the returned vector.
    chain.loadDynamicImage(block.data(), decoded.getWidth(), decoded.getHeight(), 1, decoded.getFormat(), false, 1,
                           mipmaps);
    // The full-size level has to be in place before the loop, since level 1 is scaled from it and
    // each later level from its predecessor. With no mipmaps the loop does not run and this copy
    // is the whole result.
    std::memcpy(block.data(), decoded.getData(), decoded.getSize());
    for (Ogre::uint32 level = 1; level <= mipmaps; ++level)
        Ogre::Image::scale(chain.getPixelBox(0, level - 1), chain.getPixelBox(0, level), Ogre::Image::FILTER_BILINEAR);
    return block;
}

TEST(MipChain, SameBytesAsTheEngineScalingEachLevelFromTheOneBefore)
{
    // The sizes include odd ones and ones that become odd: 300 halves to 150, 75 and then, rounded
    // down, 37. The formats have one to four bytes per pixel.
    struct Case {
        Ogre::uint32 width, height;
        Ogre::PixelFormat format;
    } const cases[] = {
        {2048, 2048, Ogre::PF_BYTE_RGBA}, {300, 200, Ogre::PF_BYTE_RGBA}, {300, 200, Ogre::PF_BYTE_RGB},
        {4, 1024, Ogre::PF_BYTE_RGBA},    {1, 1, Ogre::PF_BYTE_RGBA},     {3, 3, Ogre::PF_L8},
        {257, 129, Ogre::PF_BYTE_LA},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " " +
                     Ogre::PixelUtil::getFormatName(c.format));
        std::vector<Ogre::uchar> pixels = NoisePixels(c.width, c.height, c.format, seed++);
        Ogre::Image decoded;
        // The image refers to the bytes of pixels without owning them, so pixels has to outlive
        // decoded.
        decoded.loadDynamicImage(pixels.data(), c.width, c.height, 1, c.format);

        Ogre::Image chain;
        BuildMipChain(decoded, chain);
        const auto mipmaps = static_cast<Ogre::uint32>(LibraryMipCount(c.width, c.height));
        ASSERT_EQ(chain.getNumMipmaps(), mipmaps);
        ASSERT_EQ(chain.getWidth(), c.width);
        ASSERT_EQ(chain.getHeight(), c.height);
        const std::vector<Ogre::uchar> expected = EngineChain(decoded, mipmaps);
        // memcmp reads expected.size() bytes from both blocks, so a difference in size must stop
        // the test first.
        ASSERT_EQ(chain.getSize(), expected.size());
        EXPECT_EQ(std::memcmp(chain.getData(), expected.data(), expected.size()), 0);
        // Compares only the first pixels.size() bytes, because the full-size level stands at the
        // front of the chain.
        EXPECT_EQ(std::memcmp(chain.getData(), pixels.data(), pixels.size()), 0) << "the full-size level";
    }
}

} // namespace
