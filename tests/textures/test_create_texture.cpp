// Textures from encoded image bytes: the codec chosen by the leading bytes
// with either set of codecs, the mipmap count, names that exist already,
// null and corrupt data, and removal.
#include "Engine.h"
#include "TextureTestSupport.h"

#include <OgreResourceGroupManager.h>

namespace {

using namespace texturetest;
using vexatest::EngineTest;

using EncodedTextureTest = EngineTest;

// Takes the bytes by value because CreateTexture is given a writable pointer, while callers pass
// constants and temporaries. The copy is freed on return, so the pixels read back later cannot
// come from this buffer. The default of 0 mipmaps leaves just the full-size level.
bool CreateEncoded(const CString& name, Bytes bytes, int numMipmaps = 0)
{
    return CCreateGLTFObj::CreateTexture(name, bytes.data(), static_cast<unsigned int>(bytes.size()), numMipmaps);
}

TEST_F(EncodedTextureTest, EveryReadableFormatIsChosenByItsLeadingBytes)
{
    // Width and height differ, so a decoder that swaps them is noticed.
    const Ogre::Image pattern = Quadrants(32, 16, Ogre::PF_BYTE_RGB);
    struct Case {
        const char* format;
        Bytes bytes;
        Ogre::uint32 width, height;
        // JPEG is lossy and gets 0.08; the other formats keep the colours exactly and get 0.01 for
        // rounding.
        float tolerance;
    } cases[] = {
        {"png", EncodePng(pattern), 32, 16, 0.01f},
        {"jpeg", QuadrantsJpeg300x200(), 300, 200, 0.08f},
        {"bmp", EncodeBmp(pattern), 32, 16, 0.01f},
        {"tga", EncodeTga(pattern), 32, 16, 0.01f},
        {"ppm", EncodePpm(pattern), 32, 16, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // An encoder or fixture that yields nothing should fail here, not look like a refusal by
        // the library.
        ASSERT_FALSE(c.bytes.empty());
        // The destructor removes the texture at the end of each pass, also when an ASSERT leaves
        // the test early.
        TextureName name((std::string("encoded-") + c.format).c_str());
        ASSERT_TRUE(CreateEncoded(name, c.bytes));
        Ogre::TexturePtr texture = FindTexture(name.c_str());
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->getTextureType(), Ogre::TEX_TYPE_2D);
        EXPECT_EQ(texture->getGroup(), Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        EXPECT_EQ(texture->getWidth(), c.width);
        EXPECT_EQ(texture->getHeight(), c.height);
        EXPECT_TRUE(ShowsQuadrants(ReadLevel(texture, 0), c.tolerance));
    }
}

TEST_F(EncodedTextureTest, MipmapCountGoesToTheTextureManager)
{
    const Bytes png = EncodePng(Quadrants(64, 32));
    const Ogre::uint32 managerDefault = Ogre::TextureManager::getSingleton().getDefaultNumMipmaps();
    // A 64 x 32 texture has at most six levels below the full-size one.
    const Ogre::uint32 fullChain = 6;
    // Zero and two are taken as given, while -1 asks for the manager's default. That is capped by
    // the chain 32 x 16, 16 x 8, 8 x 4, 4 x 2, 2 x 1, 1 x 1, so a default above 6 still gives 6.
    struct Case {
        int requested;
        Ogre::uint32 expected;
    } cases[] = {{0, 0}, {2, 2}, {-1, std::min(managerDefault, fullChain)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        // Every pass uses the same name, which works because the previous texture is removed
        // first; otherwise the old one would be kept along with its mipmap count.
        TextureName name("encoded-mips");
        ASSERT_TRUE(CreateEncoded(name, png, c.requested));
        EXPECT_EQ(FindTexture(name.c_str())->getNumMipmaps(), c.expected);
    }
}

TEST_F(EncodedTextureTest, ExistingNameKeepsItsTextureAndNullDataIsRefused)
{
    TextureName name("encoded-existing");
    ASSERT_TRUE(CreateEncoded(name, EncodePng(Quadrants(8, 8))));
    // Kept for comparing identity below; it is never dereferenced.
    const Ogre::Texture* first = FindTexture(name.c_str()).get();

    Ogre::Image other;
    // A size other than 8 x 8, so the width checked below tells which image the texture holds.
    other.create(Ogre::PF_BYTE_RGBA, 16, 4);
    other.setColourAt(Ogre::ColourValue::White, 0, 0, 0);
    EXPECT_TRUE(CreateEncoded(name, EncodePng(other))) << "a name that exists is success";
    Ogre::TexturePtr texture = FindTexture(name.c_str());
    EXPECT_EQ(texture.get(), first);
    EXPECT_EQ(texture->getWidth(), 8u);
    EXPECT_TRUE(ShowsQuadrants(ReadLevel(texture, 0), 0.01f));

    // Null data is refused before the existing name can count as success.
    EXPECT_FALSE(CCreateGLTFObj::CreateTexture(name, nullptr, 16, 0)) << "even though the name exists";
    EXPECT_FALSE(CCreateGLTFObj::CreateTexture("encoded-null", nullptr, 16, 0));
    EXPECT_FALSE(CCreateGLTFObj::IsTextureExists("encoded-null"));
}

TEST_F(EncodedTextureTest, UnreadableBytesGiveFalseAndNoTexture)
{
    const Bytes png = EncodePng(Quadrants(32, 32));
    // The signature and header survive and the second half is cut off, so the failure comes from
    // the missing data.
    const Bytes truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    Bytes corruptBody = png;
    // The PNG signature and header chunk fill the first 33 bytes and stay intact. The size
    // therefore still reads as valid, and what follows is broken.
    for (size_t i = 40; i < corruptBody.size(); ++i)
        corruptBody[i] = static_cast<std::uint8_t>(i * 7);
    const Bytes text = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    // A PNG signature is exactly eight bytes long.
    const Bytes signatureOnly(png.begin(), png.begin() + 8);
    Bytes single = {0x42};

    struct Case {
        const char* what;
        const Bytes& bytes;
    } cases[] = {{"truncated", truncated}, {"corrupt", corruptBody}, {"text", text},
                 {"signature only", signatureOnly}, {"one byte", single}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The name is shared by all cases, so a texture left by one failure would turn the next
        // call into a success.
        EXPECT_FALSE(CreateEncoded("encoded-bad", c.bytes));
        EXPECT_FALSE(CCreateGLTFObj::IsTextureExists("encoded-bad"));
    }
    // No bytes at all behind a valid pointer.
    EXPECT_FALSE(CCreateGLTFObj::CreateTexture("encoded-bad", single.data(), 0, 0));
    EXPECT_FALSE(CCreateGLTFObj::IsTextureExists("encoded-bad"));
}

TEST_F(EncodedTextureTest, TextureThatNoLongerLoadsIsRebuiltFromTheNewData)
{
    // Declared without data behind it: loading it throws.
    Ogre::TextureManager::getSingleton().create("encoded-broken.png",
                                                Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    // Holds just the name, for the removal at the end; the texture declared above already exists
    // under it.
    TextureName name("encoded-broken.png");
    // An existing name normally keeps its texture. This one cannot be loaded, so success has to
    // mean that it was replaced, which the 12 x 10 size confirms.
    ASSERT_TRUE(CreateEncoded(name, EncodePng(Quadrants(12, 10))));
    Ogre::TexturePtr texture = FindTexture(name.c_str());
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->isLoaded());
    EXPECT_EQ(texture->getWidth(), 12u);
    EXPECT_EQ(texture->getHeight(), 10u);
}

TEST_F(EncodedTextureTest, DestoryAndExistence)
{
    EXPECT_TRUE(CCreateGLTFObj::DestoryTexture("never-made")) << "nothing to remove is success";
    EXPECT_FALSE(CCreateGLTFObj::IsTextureExists("never-made"));

    // Plain names instead of a TextureName, because the removal itself is being tested.
    ASSERT_TRUE(CreateEncoded("encoded-destroyed", EncodePng(Quadrants(4, 4))));
    EXPECT_TRUE(CCreateGLTFObj::IsTextureExists("encoded-destroyed"));
    EXPECT_TRUE(CCreateGLTFObj::DestoryTexture("encoded-destroyed"));
    EXPECT_FALSE(CCreateGLTFObj::IsTextureExists("encoded-destroyed"));

    // The name is free again: new content is taken.
    TextureName name("encoded-destroyed");
    // The width changes from 4 to 6, so a surviving old texture would show.
    ASSERT_TRUE(CreateEncoded(name, EncodePng(Quadrants(6, 2))));
    EXPECT_EQ(FindTexture(name.c_str())->getWidth(), 6u);
}

TEST_F(EncodedTextureTest, NameEndsAtItsFirstNul)
{
    // Built up in steps because a literal passed to the constructor would end at its first NUL.
    // The result has 11 + 1 + 4 = 16 characters.
    CString withNul("encoded-nul");
    withNul += '\0';
    withNul += "tail";
    // Uses the short form, the name under which the texture is expected to be stored.
    TextureName name("encoded-nul");
    ASSERT_TRUE(CreateEncoded(withNul, EncodePng(Quadrants(4, 4))));
    EXPECT_TRUE(CCreateGLTFObj::IsTextureExists("encoded-nul"));
    // The lookup has to cut the name in the same way as the creation did.
    EXPECT_TRUE(CCreateGLTFObj::IsTextureExists(withNul));
}

// The stand-in JPEG is what the engine writes when it can write JPEG.
TEST_F(EncodedTextureTest, JpegFixtureDecodesLikeTheEngineEncoding)
{
    const Bytes live = EncodeJpegWithEngine(Quadrants(300, 200, Ogre::PF_BYTE_RGB));
    if (live.empty())
        GTEST_SKIP() << "no loaded codec writes JPEG";
    TextureName liveName("jpeg-live"), fixtureName("jpeg-fixture");
    ASSERT_TRUE(CreateEncoded(liveName, live));
    ASSERT_TRUE(CreateEncoded(fixtureName, ReadFile(JpegFixturePath())));
    const Ogre::Image a = ReadLevel(FindTexture(liveName.c_str()), 0);
    const Ogre::Image b = ReadLevel(FindTexture(fixtureName.c_str()), 0);
    // The loop indexes both images by the size of the first, so the sizes must agree.
    ASSERT_EQ(a.getSize(), b.getSize());
    int differing = 0;
    // Compares byte by byte and allows a difference of 8 out of 255, so small decoding differences
    // pass.
    for (size_t i = 0; i < a.getSize(); ++i)
        differing += std::abs(int(a.getData()[i]) - int(b.getData()[i])) > 8 ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

// A JPEG frame without Huffman tables, as Motion-JPEG frames come, is
// refused with either codec set: the engine decodes JPEG with the stb codec
// even where FreeImage's is loaded, and that codec would decode the frame
// from uninitialised tables.
TEST_F(EncodedTextureTest, JpegWithoutHuffmanTablesIsRefusedWithEitherCodecSet)
{
    // Makes sure the name is cleared even if the frame is accepted against expectation.
    TextureName name("jpeg-without-tables");
    EXPECT_FALSE(CreateEncoded(name, JpegWithoutHuffmanTables()));
    EXPECT_FALSE(CCreateGLTFObj::IsTextureExists(name));
}

} // namespace
