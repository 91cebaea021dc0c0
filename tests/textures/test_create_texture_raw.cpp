// Textures from raw pixels: the level layout, buffers shorter than their
// levels, and the level buffer of ImageToMipmap uploaded unchanged.
#include "Engine.h"
#include "TextureTestSupport.h"

#include <climits>

namespace {

using namespace texturetest;
using vexatest::EngineTest;

using RawTextureTest = EngineTest;

// A buffer of the full-size level and numMipmaps smaller ones, each level of
// one colour, laid out as the engine lays out an image's levels.
Bytes LevelsOfColours(Ogre::uint32 width, Ogre::uint32 height, const std::vector<Ogre::ColourValue>& colours)
{
    // There must be at least one colour: with an empty list, size() - 1 would wrap round to a huge
    // level count.
    const auto mipmaps = static_cast<Ogre::uint32>(colours.size() - 1);
    Bytes bytes(Ogre::Image::calculateSize(mipmaps, 1, width, height, 1, Ogre::PF_BYTE_RGBA));
    Ogre::Image view;
    // The image is only a view: with automatic deletion off it neither copies nor frees the bytes.
    // Colours set through its pixel boxes land directly in the vector, which is then returned.
    view.loadDynamicImage(bytes.data(), width, height, 1, Ogre::PF_BYTE_RGBA, false, 1, mipmaps);
    for (Ogre::uint32 level = 0; level <= mipmaps; ++level) {
        Ogre::PixelBox box = view.getPixelBox(0, level);
        for (Ogre::uint32 y = 0; y < box.getHeight(); ++y)
            for (Ogre::uint32 x = 0; x < box.getWidth(); ++x)
                box.setColourAt(colours[level], x, y, 0);
    }
    return bytes;
}

// The size is passed separately from the vector, so a test can state fewer bytes than the buffer
// really holds.
bool CreateRaw(const CString& name, Bytes& bytes, unsigned int size, int width, int height, int format, int mips)
{
    return CCreateGLTFObj::CreateTexture(name, bytes.data(), size, width, height, format, mips);
}

TEST_F(RawTextureTest, EveryLevelOfTheBufferBecomesALevelOfTheTexture)
{
    const std::vector<Ogre::ColourValue> colours = {kTopLeft, kTopRight, kBottomLeft};
    TextureName name("raw-levels");
    {
        // The levels are 4 x 2, 2 x 1 and 1 x 1 at four bytes a pixel, 32 + 8 + 4 = 44 bytes, back
        // to back. Each has its own colour, so a level read from a wrong offset shows up as a
        // wrong colour.
        Bytes bytes = LevelsOfColours(4, 2, colours);
        ASSERT_TRUE(CreateRaw(name, bytes, static_cast<unsigned int>(bytes.size()), 4, 2, Ogre::PF_BYTE_RGBA, 2));
        // The buffer is the caller's to free as soon as the call returns.
        std::fill(bytes.begin(), bytes.end(), 0);
    }
    Ogre::TexturePtr texture = FindTexture(name.c_str());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getWidth(), 4u);
    EXPECT_EQ(texture->getHeight(), 2u);
    ASSERT_EQ(texture->getNumMipmaps(), 2u);
    const Ogre::uint32 widths[] = {4, 2, 1}, heights[] = {2, 1, 1};
    for (size_t level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        const Ogre::Image read = ReadLevel(texture, level);
        EXPECT_EQ(read.getWidth(), widths[level]);
        EXPECT_EQ(read.getHeight(), heights[level]);
        for (Ogre::uint32 y = 0; y < read.getHeight(); ++y)
            for (Ogre::uint32 x = 0; x < read.getWidth(); ++x)
                EXPECT_TRUE(Near(read.getColourAt(x, y, 0), colours[level], 0.01f)) << x << ", " << y;
    }
}

// What counts is the stated size against the bytes that the dimensions, format and mipmap count
// call for. The buffer itself holds all 44 bytes throughout, so only the arguments differ between
// cases.
TEST_F(RawTextureTest, BufferShorterThanItsLevelsIsRefusedAndNothingIsTouched)
{
    Bytes bytes = LevelsOfColours(4, 2, {kTopLeft, kTopRight, kBottomLeft}); // 44 bytes
    const auto full = static_cast<unsigned int>(bytes.size());
    const int rgba = Ogre::PF_BYTE_RGBA;
    struct Case {
        const char* what;
        unsigned int size;
        int width, height, format, mips;
    } cases[] = {
        {"one byte short", full - 1, 4, 2, rgba, 2},
        {"no bytes", 0, 4, 2, rgba, 0},
        {"the full-size level only", 32, 4, 2, rgba, 1},
        {"one more level than given", full, 4, 2, rgba, 3},
        {"a mipmap count far past 1 x 1", full, 4, 2, rgba, INT_MAX},
        {"a negative mipmap count", full, 4, 2, rgba, -1},
        {"no width", full, 0, 2, rgba, 0},
        {"a negative height", full, 4, -2, rgba, 0},
        {"sizes whose product overflows", full, INT_MAX, INT_MAX, Ogre::PF_FLOAT32_RGBA, 0},
        {"a format the engine does not have", full, 4, 2, Ogre::PF_COUNT + 7, 0},
        {"a negative format", full, 4, 2, -3, 0},
        {"no format", full, 4, 2, Ogre::PF_UNKNOWN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(CreateRaw("raw-short", bytes, c.size, c.width, c.height, c.format, c.mips));
        EXPECT_FALSE(CCreateGLTFObj::IsTextureExists("raw-short"));
    }

    // A short buffer is refused even under a name that exists; the texture stays.
    TextureName name("raw-kept");
    ASSERT_TRUE(CreateRaw(name, bytes, full, 4, 2, rgba, 2));
    // This fixes the order of the checks: the size is judged before the name is looked up. The
    // encoded-image overloads differ, returning true for an existing name whatever the bytes hold.
    EXPECT_FALSE(CreateRaw(name, bytes, full - 1, 4, 2, rgba, 2));
    EXPECT_TRUE(CCreateGLTFObj::IsTextureExists(name));

    // More bytes than the levels need are fine.
    Bytes longer = bytes;
    longer.resize(full + 100);
    TextureName roomy("raw-roomy");
    EXPECT_TRUE(CreateRaw(roomy, longer, full + 100, 4, 2, rgba, 2));
}

TEST_F(RawTextureTest, ExistingNameKeepsItsTextureAndNullDataIsRefused)
{
    TextureName name("raw-existing");
    Bytes red = LevelsOfColours(2, 2, {kTopLeft});
    Bytes green = LevelsOfColours(8, 8, {kTopRight});
    ASSERT_TRUE(CreateRaw(name, red, static_cast<unsigned int>(red.size()), 2, 2, Ogre::PF_BYTE_RGBA, 0));
    // The second call reports success, yet the width of 2 and the colour read below are those of
    // the first buffer. True therefore means that a texture of this name exists, not that these
    // pixels were uploaded.
    EXPECT_TRUE(CreateRaw(name, green, static_cast<unsigned int>(green.size()), 8, 8, Ogre::PF_BYTE_RGBA, 0));
    const Ogre::TexturePtr texture = FindTexture(name.c_str());
    EXPECT_EQ(texture->getWidth(), 2u);
    EXPECT_TRUE(Near(ReadLevel(texture, 0).getColourAt(1, 1, 0), kTopLeft, 0.01f));

    // Null data is refused before the name is looked up, so even an existing name gives false.
    EXPECT_FALSE(CCreateGLTFObj::CreateTexture(name, nullptr, 16, 2, 2, Ogre::PF_BYTE_RGBA, 0));
    EXPECT_FALSE(CCreateGLTFObj::CreateTexture("raw-null", nullptr, 16, 2, 2, Ogre::PF_BYTE_RGBA, 0));
    EXPECT_FALSE(CCreateGLTFObj::IsTextureExists("raw-null"));
}

TEST_F(RawTextureTest, LevelBufferOfImageToMipmapUploadsUnchanged)
{
    Bytes png = EncodePng(Quadrants(300, 200));
    unsigned char* levels = nullptr;
    unsigned int total = 0;
    int width = 0, height = 0, format = 0, count = 0;
    ASSERT_TRUE(CCreateGLTFObj::ImageToMipmap(png.data(), static_cast<unsigned int>(png.size()), levels, total,
                                              width, height, format, count));
    // The level buffer belongs to the caller and is an array, so it needs the array form of
    // delete. The raw pointer stays in use below while this owner keeps the memory alive.
    std::unique_ptr<unsigned char[]> owned(levels);
    ASSERT_EQ(count, 5);

    TextureName name("raw-from-levels");
    // ImageToMipmap counts all levels including the full-size one, while CreateTexture wants the
    // smaller ones only: 5 levels are 4 mipmaps.
    ASSERT_TRUE(CCreateGLTFObj::CreateTexture(name, levels, total, width, height, format, count - 1));
    Ogre::TexturePtr texture = FindTexture(name.c_str());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getWidth(), 256u);
    EXPECT_EQ(texture->getHeight(), 256u);
    ASSERT_EQ(texture->getNumMipmaps(), 4u);

    Ogre::Image buffer;
    // Another view without ownership; if it deleted the buffer as well, the memory would be freed
    // twice.
    buffer.loadDynamicImage(levels, width, height, 1, static_cast<Ogre::PixelFormat>(format), false, 1, count - 1);
    for (int level = 0; level < count; ++level) {
        SCOPED_TRACE(level);
        const Ogre::Image read = ReadLevel(texture, level);
        const Ogre::PixelBox expected = buffer.getPixelBox(0, level);
        ASSERT_EQ(read.getWidth(), expected.getWidth());
        ASSERT_EQ(read.getHeight(), expected.getHeight());
        // Differences are counted, so a bad level gives one failure and not up to 65536 of them.
        // The tolerance of 0.002 is about half a step of an 8-bit channel, so the colours must
        // agree exactly at that depth.
        int differing = 0;
        for (Ogre::uint32 y = 0; y < read.getHeight(); ++y)
            for (Ogre::uint32 x = 0; x < read.getWidth(); ++x)
                differing += Near(read.getColourAt(x, y, 0), expected.getColourAt(x, y, 0), 0.002f) ? 0 : 1;
        EXPECT_EQ(differing, 0);
        EXPECT_TRUE(ShowsQuadrants(read));
    }
}

} // namespace
