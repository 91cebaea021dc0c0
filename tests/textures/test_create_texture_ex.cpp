// Resampled textures: the library's mipmap chain of up to five levels, and
// the width limit with the height in proportion.
#include "Engine.h"
#include "TextureTestSupport.h"

namespace {

using namespace texturetest;
using vexatest::EngineTest;

using MipChainTextureTest = EngineTest;
using WidthLimitTextureTest = EngineTest;

// The bytes come in by value, so the library is handed a writable private copy, and callers can
// pass a temporary or reuse one const buffer for several calls. With three arguments the call goes
// to the overload that builds the library's own mipmap chain.
bool CreateChained(const CString& name, Bytes bytes)
{
    return CCreateGLTFObj::CreateTextureEx(name, bytes.data(), static_cast<unsigned int>(bytes.size()));
}

// The maximum width as fourth argument selects the other overload, in which the caller states the
// mipmap count; left at its default of 0, the texture has its full-size level only.
bool CreateLimited(const CString& name, Bytes bytes, unsigned int maxWidth, int numMipmaps = 0)
{
    return CCreateGLTFObj::CreateTextureEx(name, bytes.data(), static_cast<unsigned int>(bytes.size()), maxWidth,
                                           numMipmaps);
}

struct Size {
    Ogre::uint32 width, height;
};

// Each side is first taken to its nearest power of two, and that size is halved until one side is
// 1 or five steps are counted. The count is then the number of mipmaps, but the levels themselves
// halve the real size, rounding down and stopping at 1. So 4 x 1024 counts 4, 2, 1, which gives
// three mipmaps: 2 x 512, 1 x 256 and 1 x 128.
TEST_F(MipChainTextureTest, LevelCountAndSizesFollowTheNearestPowersOfTwo)
{
    struct Case {
        Size image;
        std::vector<Size> levels;
    } cases[] = {
        {{300, 200}, {{300, 200}, {150, 100}, {75, 50}, {37, 25}, {18, 12}, {9, 6}}},
        {{4, 1024}, {{4, 1024}, {2, 512}, {1, 256}, {1, 128}}},
        {{256, 256}, {{256, 256}, {128, 128}, {64, 64}, {32, 32}, {16, 16}, {8, 8}}},
        // The image has one further 1 x 1 level and a 3 x 3 one two levels
        // below; a texture has no more levels than halvings to 1 x 1.
        {{1, 1}, {{1, 1}}},
        {{3, 3}, {{3, 3}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.image.width) + " x " + std::to_string(c.image.height));
        // Every case uses the same name, and an existing name keeps its old texture. The sizes can
        // match only if the previous case's texture is gone, so the holder has to live inside the
        // loop body.
        TextureName name("chain-sizes");
        ASSERT_TRUE(CreateChained(name, EncodePng(Quadrants(c.image.width, c.image.height))));
        Ogre::TexturePtr texture = FindTexture(name.c_str());
        ASSERT_TRUE(texture);
        // The engine does not count the full-size level as a mipmap, hence the minus one. A
        // mismatch ends the test here, before the loop asks for a level that the texture lacks.
        ASSERT_EQ(texture->getNumMipmaps(), c.levels.size() - 1);
        for (size_t level = 0; level < c.levels.size(); ++level) {
            const Ogre::HardwarePixelBufferSharedPtr& buffer = texture->getBuffer(0, level);
            EXPECT_EQ(buffer->getWidth(), c.levels[level].width) << "level " << level;
            EXPECT_EQ(buffer->getHeight(), c.levels[level].height) << "level " << level;
        }
    }
}

TEST_F(MipChainTextureTest, EveryLevelShowsTheImage)
{
    struct Case {
        const char* format;
        Bytes bytes;
        float tolerance;
    } cases[] = {
        {"png", EncodePng(Quadrants(300, 200)), 0.02f},
        {"jpeg", QuadrantsJpeg300x200(), 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        TextureName name("chain-pixels");
        ASSERT_TRUE(CreateChained(name, c.bytes));
        Ogre::TexturePtr texture = FindTexture(name.c_str());
        ASSERT_EQ(texture->getNumMipmaps(), 5u);
        for (size_t level = 0; level <= 5; ++level)
            EXPECT_TRUE(ShowsQuadrants(ReadLevel(texture, level), c.tolerance)) << "level " << level;
    }

    // A level is the bilinear average of the one before: a two-colour stripe
    // pattern averages out to the middle colour one level down.
    Ogre::Image stripes;
    stripes.create(Ogre::PF_BYTE_RGBA, 8, 8);
    for (Ogre::uint32 y = 0; y < 8; ++y)
        for (Ogre::uint32 x = 0; x < 8; ++x)
            stripes.setColourAt(x % 2 ? Ogre::ColourValue::White : Ogre::ColourValue::Black, x, y, 0);
    TextureName name("chain-stripes");
    ASSERT_TRUE(CreateChained(name, EncodePng(stripes)));
    const Ogre::Image level1 = ReadLevel(FindTexture(name.c_str()), 1);
    // Pixel (1, 1) of the 4 x 4 level covers columns 2 and 3 of the original, one black and one
    // white, so averaging gives 0.5. A level made by picking single pixels would be pure black or
    // pure white here.
    EXPECT_TRUE(Near(level1.getColourAt(1, 1, 0), Ogre::ColourValue(0.5f, 0.5f, 0.5f), 0.05f))
        << level1.getColourAt(1, 1, 0);
}

TEST_F(MipChainTextureTest, UnrecognisedBytesGiveFalseAndDecodingFailuresReachTheCaller)
{
    Bytes text = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    EXPECT_FALSE(CreateChained("chain-bad", text));
    EXPECT_FALSE(CCreateGLTFObj::IsTextureExists("chain-bad"));

    const Bytes png = EncodePng(Quadrants(64, 64));
    // The first half still begins with the PNG signature, so the data is recognised as an image
    // and the failure comes later, in the decoder. That is why this case throws while the plain
    // text above returns false.
    const Bytes truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    EXPECT_THROW(CreateChained("chain-bad", truncated), Ogre::Exception);
    EXPECT_FALSE(CCreateGLTFObj::IsTextureExists("chain-bad"));

    EXPECT_FALSE(CCreateGLTFObj::CreateTextureEx("chain-bad", nullptr, 16));
    EXPECT_FALSE(CCreateGLTFObj::IsTextureExists("chain-bad"));
}

TEST_F(MipChainTextureTest, ExistingNameKeepsItsTexture)
{
    TextureName name("chain-existing");
    ASSERT_TRUE(CreateChained(name, EncodePng(Quadrants(16, 16))));
    Bytes text = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    // The same text gives false under a new name, so true here shows that the name is looked up
    // before the data is examined.
    EXPECT_TRUE(CreateChained(name, text)) << "the bytes are not looked at";
    EXPECT_TRUE(CreateLimited(name, text, 4));
    EXPECT_EQ(FindTexture(name.c_str())->getWidth(), 16u);
    // Null data is the exception: it is refused even though the name exists, in both overloads.
    EXPECT_FALSE(CCreateGLTFObj::CreateTextureEx(name, nullptr, 16));
    EXPECT_FALSE(CCreateGLTFObj::CreateTextureEx(name, nullptr, 16, 4, 0));
}

// A wider image gets the maximum width and a height of height * maxWidth / width, rounded down:
// 200 * 300 / 301 is 199.3, so 199, and 200 * 7 / 300 is 4.67, so 4. An image that is narrow
// enough keeps its size however tall it is, as 1000 x 3000 does.
TEST_F(WidthLimitTextureTest, OnlyTheWidthIsLimited)
{
    struct Case {
        Size image;
        unsigned int maxWidth;
        Size expected;
    } cases[] = {
        {{4096, 2048}, 1024, {1024, 512}},
        {{1000, 3000}, 1024, {1000, 3000}},
        {{300, 200}, 300, {300, 200}},
        {{301, 200}, 300, {300, 199}}, // the height is truncated
        {{300, 200}, 7, {7, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.image.width) + " x " + std::to_string(c.image.height) + " to " +
                     std::to_string(c.maxWidth));
        TextureName name("limited-sizes");
        ASSERT_TRUE(CreateLimited(name, EncodePng(Quadrants(c.image.width, c.image.height)), c.maxWidth));
        Ogre::TexturePtr texture = FindTexture(name.c_str());
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->getWidth(), c.expected.width);
        EXPECT_EQ(texture->getHeight(), c.expected.height);
        EXPECT_EQ(texture->getNumMipmaps(), 0u);
        EXPECT_TRUE(ShowsQuadrants(ReadLevel(texture, 0), 0.05f));
    }
}

TEST_F(WidthLimitTextureTest, MipmapsAreTheTextureManagers)
{
    TextureName name("limited-mips");
    // Here the requested 3 is the mipmap count as it stands, with no power-of-two rule. The height
    // is 200 * 100 / 300, cut from 66.7 to 66.
    ASSERT_TRUE(CreateLimited(name, QuadrantsJpeg300x200(), 100, 3));
    Ogre::TexturePtr texture = FindTexture(name.c_str());
    EXPECT_EQ(texture->getWidth(), 100u);
    EXPECT_EQ(texture->getHeight(), 66u);
    EXPECT_EQ(texture->getNumMipmaps(), 3u);
    EXPECT_TRUE(ShowsQuadrants(ReadLevel(texture, 0), 0.1f));
}

TEST_F(WidthLimitTextureTest, SizesThatCannotBeMadeGiveFalse)
{
    // The last two cases fail through the height alone: 1 * 1024 / 4096 rounds down to 0, and
    // 100000 * 2 / 3 is 66666, above the 16-bit limit of 65535.
    struct Case {
        const char* what;
        Size image;
        unsigned int maxWidth;
    } cases[] = {
        {"a maximum width of 0", {64, 32}, 0},
        {"a scaled height of 0", {4096, 1}, 1024},
        {"a scaled height above 16 bits", {3, 100000}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(CreateLimited("limited-bad", EncodePng(Quadrants(c.image.width, c.image.height)), c.maxWidth));
        EXPECT_FALSE(CCreateGLTFObj::IsTextureExists("limited-bad"));
    }

    const Bytes png = EncodePng(Quadrants(64, 64));
    // With a width limit a decoding failure comes back as false, whereas the chain overload lets
    // the exception out for the same kind of data.
    EXPECT_FALSE(CreateLimited("limited-bad", Bytes(png.begin(), png.begin() + 100), 32)) << "truncated";
    EXPECT_FALSE(CCreateGLTFObj::IsTextureExists("limited-bad"));
}

} // namespace
