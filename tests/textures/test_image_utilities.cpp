// Image utilities: the level buffer and the image object of ImageToMipmap,
// freeing image objects, and rescaling image files.
#include "Engine.h"
#include "TextureTestSupport.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include <unistd.h>

namespace {

using namespace texturetest;
using vexatest::EngineTest;

using LevelBufferTest = EngineTest;
using ImageObjectTest = EngineTest;
using ImageScaleTest = EngineTest;

// The outputs start at odd values that no successful call would produce, so a test can tell an
// output left alone from one that was written.
struct LevelBuffer {
    bool made = false;
    // Frees the level buffer with the array form of delete, as its ownership passes to the caller.
    std::unique_ptr<unsigned char[]> levels;
    unsigned int total = 12345;
    int width = -7, height = -7, format = -7, count = -7;
};

// An empty vector is passed as null. The buffer is handed to its owner straight after the call; if
// nothing was written, the pointer is still null and there is nothing to free. Exceptions pass
// through to the test.
LevelBuffer ToLevels(Bytes bytes)
{
    LevelBuffer out;
    unsigned char* levels = nullptr;
    out.made = CCreateGLTFObj::ImageToMipmap(bytes.empty() ? nullptr : bytes.data(),
                                             static_cast<unsigned int>(bytes.size()), levels, out.total, out.width,
                                             out.height, out.format, out.count);
    out.levels.reset(levels);
    return out;
}

struct Size {
    Ogre::uint32 width, height;
};

// Unlike the texture chain, this buffer starts at the power-of-two size. Each side goes to the
// nearest power and a tie goes down: 200 becomes 256, 100 becomes 128, 3 becomes 2 and 6 becomes
// 4. Halving stops after the level in which a side reaches 1, or at five levels, so 100 x 6 gives
// 128 x 4, 64 x 2 and 32 x 1.
TEST_F(LevelBufferTest, LevelsArePowersOfTwoBackToBack)
{
    struct Case {
        Size image;
        std::vector<Size> levels;
    } cases[] = {
        {{1, 1}, {{1, 1}}},
        {{3, 3}, {{2, 2}, {1, 1}}},
        {{300, 200}, {{256, 256}, {128, 128}, {64, 64}, {32, 32}, {16, 16}}},
        {{256, 256}, {{256, 256}, {128, 128}, {64, 64}, {32, 32}, {16, 16}}},
        {{4, 1024}, {{4, 1024}, {2, 512}, {1, 256}}},
        {{100, 6}, {{128, 4}, {64, 2}, {32, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.image.width) + " x " + std::to_string(c.image.height));
        const LevelBuffer out = ToLevels(EncodePng(Quadrants(c.image.width, c.image.height)));
        ASSERT_TRUE(out.made);
        ASSERT_NE(out.levels, nullptr);
        EXPECT_EQ(out.count, static_cast<int>(c.levels.size()));
        EXPECT_EQ(out.width, static_cast<int>(c.levels[0].width));
        EXPECT_EQ(out.height, static_cast<int>(c.levels[0].height));
        const auto format = static_cast<Ogre::PixelFormat>(out.format);
        EXPECT_EQ(format, Ogre::PF_BYTE_RGBA) << "the decoded image's format";

        // Walks the buffer by computed level sizes alone. For 300 x 200 these are 262144 + 65536 +
        // 16384 + 4096 + 1024 = 349184 bytes, and the walk has to end exactly at the reported
        // total.
        size_t offset = 0;
        for (size_t level = 0; level < c.levels.size(); ++level) {
            const Size& size = c.levels[level];
            const size_t bytes = Ogre::PixelUtil::getMemorySize(size.width, size.height, 1, format);
            // Ends the test before a view is laid over memory past the end of the buffer.
            ASSERT_LE(offset + bytes, out.total);
            // Below that the quadrants blur into each other.
            if (c.image.width >= 16 && c.image.height >= 16) {
                Ogre::Image view;
                view.loadDynamicImage(out.levels.get() + offset, size.width, size.height, 1, format);
                EXPECT_TRUE(ShowsQuadrants(view, 0.02f)) << "level " << level;
            }
            offset += bytes;
        }
        EXPECT_EQ(offset, out.total) << "no header, no gaps";
    }
}

TEST_F(LevelBufferTest, JpegKeepsItsColours)
{
    const LevelBuffer out = ToLevels(QuadrantsJpeg300x200());
    ASSERT_TRUE(out.made);
    EXPECT_EQ(out.count, 5);
    const auto format = static_cast<Ogre::PixelFormat>(out.format);
    Ogre::Image view;
    // One view over all five levels; the 4 is the number of mipmaps, one less than the level
    // count. The buffer stays with its owner.
    view.loadDynamicImage(out.levels.get(), 256, 256, 1, format, false, 1, 4);
    for (Ogre::uint32 level = 0; level <= 4; ++level) {
        // Each level is converted to one fixed format, so the colour check does not depend on the
        // format in which the JPEG was decoded.
        Ogre::Image copy;
        const Ogre::PixelBox box = view.getPixelBox(0, level);
        copy.create(Ogre::PF_BYTE_RGBA, box.getWidth(), box.getHeight());
        Ogre::PixelUtil::bulkPixelConversion(box, copy.getPixelBox());
        EXPECT_TRUE(ShowsQuadrants(copy, 0.1f)) << "level " << level;
    }
}

TEST_F(LevelBufferTest, NullDataClearsOnlyTheTotal)
{
    LevelBuffer out;
    // Any recognisable non-null address will do, as it is only compared and never read through. It
    // stays out of the owning pointer, which would otherwise try to free it.
    unsigned char* levels = reinterpret_cast<unsigned char*>(&out);
    out.made = CCreateGLTFObj::ImageToMipmap(nullptr, 64, levels, out.total, out.width, out.height, out.format,
                                             out.count);
    EXPECT_FALSE(out.made);
    // The total is reset even though the call is refused; the other outputs keep their starting
    // values.
    EXPECT_EQ(out.total, 0u);
    EXPECT_EQ(levels, reinterpret_cast<unsigned char*>(&out));
    EXPECT_EQ(out.width, -7);
    EXPECT_EQ(out.height, -7);
    EXPECT_EQ(out.format, -7);
    EXPECT_EQ(out.count, -7);
}

TEST_F(LevelBufferTest, UndecodableDataReachesTheCaller)
{
    const Bytes png = EncodePng(Quadrants(32, 32));
    // Sixty bytes hold the PNG signature and header chunk, 33 bytes together, but not the whole
    // image, so the decoder fails midway. This overload lets that exception out, and the one for
    // unknown data too, where the image object overload returns false.
    EXPECT_THROW(ToLevels(Bytes(png.begin(), png.begin() + 60)), Ogre::Exception);
    EXPECT_THROW(ToLevels(Bytes{'n', 'o', 'p', 'e'}), Ogre::Exception);
}

TEST_F(ImageObjectTest, ChainOfTheDecodedSizeBecomesATextureAndIsFreed)
{
    Bytes png = EncodePng(Quadrants(300, 200));
    void* object = nullptr;
    // The void pointer as output selects the overload that returns an image object in place of a
    // flat buffer. Its levels halve the real size, not the power-of-two one: five halvings of 300
    // x 200, rounded down, end at 9 x 6.
    ASSERT_TRUE(CCreateGLTFObj::ImageToMipmap(png.data(), static_cast<unsigned int>(png.size()), object));
    ASSERT_NE(object, nullptr);
    const auto* image = static_cast<const Ogre::Image*>(object);
    EXPECT_EQ(image->getWidth(), 300u);
    EXPECT_EQ(image->getHeight(), 200u);
    ASSERT_EQ(image->getNumMipmaps(), 5u);
    const Ogre::PixelBox smallest = image->getPixelBox(0, 5);
    EXPECT_EQ(smallest.getWidth(), 9u);
    EXPECT_EQ(smallest.getHeight(), 6u);

    TextureName name("image-object");
    ASSERT_TRUE(CCreateGLTFObj::CreateTexture(name, object));
    // The object stays the caller's and is freed here; the texture keeps its copy.
    CCreateGLTFObj::DestoryImage(object);

    // The texture is looked up and read only after the image is freed, so a texture still leaning
    // on the image's memory would be caught.
    Ogre::TexturePtr texture = FindTexture(name.c_str());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getWidth(), 300u);
    EXPECT_EQ(texture->getHeight(), 200u);
    ASSERT_EQ(texture->getNumMipmaps(), 5u) << "the image's own levels";
    for (size_t level = 0; level <= 5; ++level)
        EXPECT_TRUE(ShowsQuadrants(ReadLevel(texture, level), 0.02f)) << "level " << level;
}

// The mipmap count equals the level count of the flat buffer for the same size: 2000 x 2 goes to
// 2048 x 2, which has two levels, so 2. A 1 x 1 image gets one mipmap although it cannot shrink
// further; the count is only cut down when a texture is made from it.
TEST_F(ImageObjectTest, LevelCountOfSmallImages)
{
    struct Case {
        Size image;
        Ogre::uint32 mipmaps;
    } cases[] = {{{1, 1}, 1}, {{3, 3}, 2}, {{4, 1024}, 3}, {{256, 256}, 5}, {{2000, 2}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.image.width) + " x " + std::to_string(c.image.height));
        Bytes png = EncodePng(Quadrants(c.image.width, c.image.height));
        void* object = nullptr;
        ASSERT_TRUE(CCreateGLTFObj::ImageToMipmap(png.data(), static_cast<unsigned int>(png.size()), object));
        const auto* image = static_cast<const Ogre::Image*>(object);
        EXPECT_EQ(image->getWidth(), c.image.width);
        EXPECT_EQ(image->getHeight(), c.image.height);
        EXPECT_EQ(image->getNumMipmaps(), c.mipmaps);
        // The image's memory must cover the full-size level and all the mipmaps it claims, or
        // reading the last levels would run past the end.
        EXPECT_EQ(image->getSize(), Ogre::Image::calculateSize(c.mipmaps, 1, c.image.width, c.image.height, 1,
                                                               image->getFormat()));
        CCreateGLTFObj::DestoryImage(object);
    }
}

TEST_F(ImageObjectTest, ExistingNameAndNullImage)
{
    Bytes small = EncodePng(Quadrants(4, 4));
    Bytes large = EncodePng(Quadrants(16, 16));
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_TRUE(CCreateGLTFObj::ImageToMipmap(small.data(), static_cast<unsigned int>(small.size()), first));
    ASSERT_TRUE(CCreateGLTFObj::ImageToMipmap(large.data(), static_cast<unsigned int>(large.size()), second));
    TextureName name("image-existing");
    EXPECT_TRUE(CCreateGLTFObj::CreateTexture(name, first));
    // Returns true without replacing anything: the width stays 4, from the first image. Both
    // objects are still the caller's to free, whether or not their pixels were used.
    EXPECT_TRUE(CCreateGLTFObj::CreateTexture(name, second));
    EXPECT_EQ(FindTexture(name.c_str())->getWidth(), 4u);
    CCreateGLTFObj::DestoryImage(first);
    CCreateGLTFObj::DestoryImage(second);

    // The cast gives the null the type of an image object, so the overload for image objects is
    // the one tested. Null is refused even under a name that exists.
    EXPECT_FALSE(CCreateGLTFObj::CreateTexture(name, static_cast<void*>(nullptr)));
    EXPECT_FALSE(CCreateGLTFObj::CreateTexture("image-null", static_cast<void*>(nullptr)));
    EXPECT_FALSE(CCreateGLTFObj::IsTextureExists("image-null"));
    // Freeing a null image has to be harmless.
    CCreateGLTFObj::DestoryImage(nullptr);
}

TEST_F(ImageObjectTest, UnreadableDataGivesFalseAndLeavesTheOutputAlone)
{
    const Bytes png = EncodePng(Quadrants(32, 32));
    Bytes truncated(png.begin(), png.begin() + 60);
    Bytes text = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    int marker = 0;
    for (Bytes* bytes : {&truncated, &text}) {
        // The output starts at the address of a local variable, so a call that cleared or replaced
        // it on failure would be noticed. It must not be passed to DestoryImage, since it is no
        // image.
        void* object = &marker;
        EXPECT_FALSE(CCreateGLTFObj::ImageToMipmap(bytes->data(), static_cast<unsigned int>(bytes->size()), object));
        EXPECT_EQ(object, &marker);
    }
    void* object = &marker;
    EXPECT_FALSE(CCreateGLTFObj::ImageToMipmap(nullptr, 16, object));
    EXPECT_EQ(object, &marker);
}

// Gives each test a folder of its own in the system's temporary directory. The process id and the
// test name are both part of the folder name, so test runs side by side do not touch each other's
// files.
class ImageFiles : public ImageScaleTest {
protected:
    void SetUp() override
    {
        ImageScaleTest::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("vexa-textures-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        // Removes the folder with everything in it, so tests need not delete the files they write.
        std::filesystem::remove_all(folder);
        ImageScaleTest::TearDown();
    }
    std::string Path(const char* file) const { return (folder / file).string(); }

    // The file as the engine reads it back.
    Ogre::Image Decode(const std::string& path) const
    {
        Bytes bytes = ReadFile(path);
        void* object = nullptr;
        Ogre::Image image;
        // On failure the image returned is empty, so the size checks of the calling test fail
        // without a null object being read.
        if (!CCreateGLTFObj::ImageToMipmap(bytes.data(), static_cast<unsigned int>(bytes.size()), object))
            return image;
        // The pixel box points into the object's own memory. The pixels have to be copied out
        // before DestoryImage, and the copy is what the caller gets.
        const Ogre::PixelBox top = static_cast<Ogre::Image*>(object)->getPixelBox();
        image.create(Ogre::PF_BYTE_RGBA, top.getWidth(), top.getHeight());
        Ogre::PixelUtil::bulkPixelConversion(top, image.getPixelBox());
        CCreateGLTFObj::DestoryImage(object);
        return image;
    }

    std::filesystem::path folder;
};

bool IsPng(const Bytes& bytes)
{
    // The eight bytes that open every PNG file. The length is tested first, because the comparison
    // would otherwise read past the end of a short file.
    static const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() > 8 && std::equal(std::begin(signature), std::end(signature), bytes.begin());
}

TEST_F(ImageFiles, WiderImagesAreScaledDownAndWrittenInTheDestinationsFormat)
{
    // The source's name says nothing true about its content.
    ASSERT_TRUE(WriteFile(Path("source.dat"), QuadrantsJpeg300x200()));
    // Only wider images shrink: 300 to 100 gives a height of 200 * 100 / 300, cut to 66. At
    // exactly 300 and at 5000 the size stays, so nothing is enlarged, but the file is still
    // written as PNG from JPEG data.
    struct Case {
        unsigned int maxWidth;
        Size expected;
    } cases[] = {{100, {100, 66}}, {300, {300, 200}}, {5000, {300, 200}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxWidth);
        const std::string destination = Path(("scaled-" + std::to_string(c.maxWidth) + ".png").c_str());
        ASSERT_TRUE(CCreateGLTFObj::ImageScale(Path("source.dat").c_str(), destination.c_str(), c.maxWidth));
        EXPECT_TRUE(IsPng(ReadFile(destination)));
        const Ogre::Image written = Decode(destination);
        EXPECT_EQ(written.getWidth(), c.expected.width);
        EXPECT_EQ(written.getHeight(), c.expected.height);
        EXPECT_TRUE(ShowsQuadrants(written, 0.1f));
    }
}

TEST_F(ImageFiles, FreeImageWritesJpegByTheExtension)
{
    if (!WithFreeImage())
        GTEST_SKIP() << "the stb codec writes only PNG";
    // JPEG has no alpha channel, so the source is made without one.
    ASSERT_TRUE(WriteFile(Path("source.png"), EncodePng(Quadrants(64, 32, Ogre::PF_BYTE_RGB))));
    ASSERT_TRUE(CCreateGLTFObj::ImageScale(Path("source.png").c_str(), Path("scaled.jpe").c_str(), 32));
    const Bytes written = ReadFile(Path("scaled.jpe"));
    // Guards the indexing below. The first two bytes are those that start a JPEG stream, so the
    // content is checked and not just the extension.
    ASSERT_GT(written.size(), 3u);
    EXPECT_EQ(written[0], 0xFF);
    EXPECT_EQ(written[1], 0xD8);
    const Ogre::Image decoded = Decode(Path("scaled.jpe"));
    EXPECT_EQ(decoded.getWidth(), 32u);
    EXPECT_EQ(decoded.getHeight(), 16u);
    EXPECT_TRUE(ShowsQuadrants(decoded, 0.1f));
}

TEST_F(ImageFiles, MissingSourceIsSilentUndecodableSourceIsReported)
{
    const std::string missing = Path("missing.png");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(CCreateGLTFObj::ImageScale(missing.c_str(), Path("out.png").c_str(), 64));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    const std::string garbage = Path("garbage.png");
    ASSERT_TRUE(WriteFile(garbage, Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}));
    const std::string empty = Path("empty.png");
    ASSERT_TRUE(WriteFile(empty, Bytes()));
    // Both an unreadable and an empty file exist on disk, which sets them apart from the missing
    // one. The capture starts afresh for each, and the text must match in full: prefix and path,
    // with no line break at the end.
    for (const std::string& source : {garbage, empty}) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(CCreateGLTFObj::ImageScale(source.c_str(), Path("out.png").c_str(), 64));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "VX : " + source);
    }
    EXPECT_FALSE(std::filesystem::exists(Path("out.png")));
}

TEST_F(ImageFiles, SizesThatCannotBeMadeGiveFalseAndWriteNothing)
{
    // Scaled to 1024, the height of 1 becomes 1 / 4 and is cut to 0. The image has no valid size
    // then, and no output file may be left behind.
    ASSERT_TRUE(WriteFile(Path("wide.png"), EncodePng(Quadrants(4096, 1))));
    EXPECT_FALSE(CCreateGLTFObj::ImageScale(Path("wide.png").c_str(), Path("out.png").c_str(), 0));
    EXPECT_FALSE(CCreateGLTFObj::ImageScale(Path("wide.png").c_str(), Path("out.png").c_str(), 1024));
    EXPECT_FALSE(std::filesystem::exists(Path("out.png")));
}

TEST_F(ImageFiles, UnwritableDestinationReachesTheCaller)
{
    // The source is sound and narrower than the limit, so reading and scaling cannot be the cause;
    // the failure comes from an extension for which there is no encoder.
    ASSERT_TRUE(WriteFile(Path("source.png"), EncodePng(Quadrants(8, 8))));
    EXPECT_THROW(CCreateGLTFObj::ImageScale(Path("source.png").c_str(), Path("out.unknown-format").c_str(), 64),
                 Ogre::Exception);
}

} // namespace
