// Bad host data for the texture and image entry points: null pointers,
// empty, cut and corrupt encoded images, raw-pixel sizes that disagree with
// the buffer, names with a NUL inside and very long names, files that are
// missing or cannot be written.
#include "BadInputKit.h"

#include <OgreDataStream.h>
#include <OgreException.h>
#include <OgreImage.h>

#include <filesystem>
#include <sys/resource.h>
#include <fstream>

namespace {

using namespace badinput;

// Builds the valid image that the cut and corrupt ones derive from. Red grows with x and green
// with y, so no two of the 64 pixels are alike.
Bytes SmallPng()
{
    Ogre::Image image;
    image.create(Ogre::PF_BYTE_RGBA, 8, 8);
    for (Ogre::uint32 y = 0; y < 8; ++y)
        for (Ogre::uint32 x = 0; x < 8; ++x)
            image.setColourAt(Ogre::ColourValue(x / 8.0f, y / 8.0f, 0.5f, 1.0f), x, y, 0);
    const std::string encoded = image.encode("png")->getAsString();
    return Bytes(encoded.begin(), encoded.end());
}

// Takes its argument by value, so the caller's image stays whole and can be cut again. The length
// must not exceed the size, because resize would then append zeros.
Bytes Cut(Bytes bytes, size_t length)
{
    bytes.resize(length);
    return bytes;
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// A PNG header that claims 100000 x 100000 pixels and holds none.
Bytes HugePngHeader()
{
    // 33 bytes are the 8-byte signature and the complete header chunk: 4 bytes of length, 4 of
    // type, 13 of fields and 4 of checksum.
    Bytes bytes = Cut(SmallPng(), 33);
    const std::uint8_t size[8] = {0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0};
    // Width and height are the first two header fields, big-endian, at offset 8 + 4 + 4 = 16. Each
    // becomes 0x000186A0, which is 100000.
    std::copy(size, size + 8, bytes.begin() + 16);
    return bytes;
}

struct EncodedCase {
    const char* what;
    Bytes bytes;
};

std::vector<EncodedCase> EncodedCases()
{
    const Bytes png = SmallPng();
    Bytes flipped = png;
    // 41 skips the 33 bytes up to the end of the header plus the length and type of the next
    // chunk; the last 12 bytes are the closing chunk. XOR with a nonzero value changes each byte
    // it touches, and the total length stays the same.
    for (size_t i = 41; i < flipped.size() - 12; ++i)
        flipped[i] ^= 0x5A; // the compressed pixels, not the header
    return {
        {"no bytes at all", {}},
        {"one byte", {0x89}},
        {"the PNG signature alone", Cut(png, 8)},
        {"a PNG cut after its header", Cut(png, 33)},
        {"a PNG cut inside its pixels", Cut(png, png.size() / 2)},
        {"a PNG with corrupt compressed pixels", flipped},
        {"a JPEG start of image and nothing more", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0}},
        {"a PNG header claiming 100000 x 100000 pixels", HugePngHeader()},
        {"text that is no image", Text("this is not an image, only words")},
        {"a PGM without rows", Text("P5 4 0 255\n")},
    };
}

const CString kName("badinput/texture");

// The figure is a high-water mark that never falls, so memory filled and given back between two
// calls still shows in their difference. Linux reports it in kilobytes.
long PeakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class TextureBadInput : public BadInputTest {
protected:
    // Also runs after a failed assertion, so a texture left by one test cannot reach the next.
    // Destroying an absent name does no harm.
    void TearDown() override
    {
        CCreateGLTFObj::DestoryTexture(kName);
        BadInputTest::TearDown();
    }

    // Destroys the name even after the check, so when one entry point wrongly leaves a texture,
    // the next still starts from a free name and only the guilty form is reported.
    void ExpectNoTexture(const char* form)
    {
        EXPECT_FALSE(CCreateGLTFObj::IsTextureExists(kName)) << form;
        CCreateGLTFObj::DestoryTexture(kName);
    }
};

// Where decoding errors reach the caller by design, an engine exception is
// as good an answer as false; success is not.
template <class Call>
void ExpectRefused(Call call, const char* form)
{
    bool result = true;
    try {
        result = call();
    } catch (const Ogre::Exception&) {
        result = false;
    }
    EXPECT_FALSE(result) << form;
}

TEST_F(TextureBadInput, CutAndCorruptImagesAreRefusedByEveryEntryPoint)
{
    for (EncodedCase& c : EncodedCases()) {
        SCOPED_TRACE(c.what);
        // The data lies in a buffer of exactly its own length.
        Bytes bytes = c.bytes;
        // Cut only lowers the size and may leave spare capacity behind. Without slack, a read past
        // the end leaves the allocation, where a memory checker can notice it.
        bytes.shrink_to_fit();
        std::uint8_t none = 0;
        // data() of an empty vector may be null, and null is a case of its own in another test.
        // The address of none keeps this one to a valid pointer with length 0.
        void* data = bytes.empty() ? static_cast<void*>(&none) : static_cast<void*>(bytes.data());
        const auto size = static_cast<unsigned int>(bytes.size());

        EXPECT_FALSE(CCreateGLTFObj::CreateTexture(kName, data, size, -1));
        ExpectNoTexture("encoded CreateTexture");
        ExpectRefused([&] { return CCreateGLTFObj::CreateTextureEx(kName, data, size); }, "CreateTextureEx");
        ExpectNoTexture("CreateTextureEx");
        EXPECT_FALSE(CCreateGLTFObj::CreateTextureEx(kName, data, size, 4, -1));
        ExpectNoTexture("CreateTextureEx with a maximum width");

        unsigned char* levels = nullptr;
        // Starts at a value other than 0, so the check below proves that the call wrote 0 even
        // when it refused by an exception.
        unsigned int total = 99;
        int width = 0, height = 0, format = 0, count = 0;
        ExpectRefused([&] { return CCreateGLTFObj::ImageToMipmap(data, size, levels, total, width, height, format, count); },
                      "level-buffer ImageToMipmap");
        EXPECT_EQ(levels, nullptr);
        EXPECT_EQ(total, 0u);
        void* image = &none;
        EXPECT_FALSE(CCreateGLTFObj::ImageToMipmap(data, size, image));
        EXPECT_EQ(image, &none) << "the image output is left as it was";

        ExpectStillUsable(c.what);
    }
}

TEST_F(TextureBadInput, AValidImageWithALengthThatStopsShortIsRefused)
{
    Bytes png = SmallPng();
    // The buffer holds the whole image each time; only the stated length is short, so a decoder
    // that read on past it would succeed. 8 is the signature alone, and size - 13 drops the
    // 12-byte closing chunk and one byte of the checksum before it.
    for (unsigned int size : {0u, 8u, static_cast<unsigned int>(png.size() / 2), static_cast<unsigned int>(png.size() - 13)}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(CCreateGLTFObj::CreateTexture(kName, png.data(), size, 0));
        ExpectNoTexture("encoded CreateTexture");
        EXPECT_FALSE(CCreateGLTFObj::CreateTextureEx(kName, png.data(), size, 64, 0));
        ExpectNoTexture("CreateTextureEx with a maximum width");
    }
    // The whole length is fine.
    EXPECT_TRUE(CCreateGLTFObj::CreateTexture(kName, png.data(), static_cast<unsigned int>(png.size()), 0));
    ExpectStillUsable("short lengths");
}

TEST_F(TextureBadInput, NullDataIsRefusedEvenForANameThatExists)
{
    for (const CString& name : {kName, kSentinelTexture}) {
        SCOPED_TRACE(name.GetString());
        // Noted before the calls, since the answer may differ between the two names: a refusal
        // must neither create a texture nor destroy one already there.
        const bool existed = CCreateGLTFObj::IsTextureExists(name);
        EXPECT_FALSE(CCreateGLTFObj::CreateTexture(name, nullptr, 100, -1));
        EXPECT_FALSE(CCreateGLTFObj::CreateTexture(name, nullptr, 16, 2, 2, Ogre::PF_BYTE_RGBA, 0));
        EXPECT_FALSE(CCreateGLTFObj::CreateTexture(name, nullptr));
        EXPECT_FALSE(CCreateGLTFObj::CreateTextureEx(name, nullptr, 100));
        EXPECT_FALSE(CCreateGLTFObj::CreateTextureEx(name, nullptr, 100, 64, -1));
        EXPECT_EQ(CCreateGLTFObj::IsTextureExists(name), existed);
    }
    unsigned char* levels = nullptr;
    unsigned int total = 5;
    int width = 3, height = 3, format = 3, count = 3;
    EXPECT_FALSE(CCreateGLTFObj::ImageToMipmap(nullptr, 100, levels, total, width, height, format, count));
    EXPECT_EQ(total, 0u);
    EXPECT_EQ(width, 3) << "the other outputs are left alone";
    void* image = nullptr;
    EXPECT_FALSE(CCreateGLTFObj::ImageToMipmap(nullptr, 100, image));
    EXPECT_EQ(image, nullptr);
    CCreateGLTFObj::DestoryImage(nullptr);
    ExpectStillUsable("null data");
}

// One set of arguments for the raw-pixel CreateTexture. mipmaps counts the levels below the
// full-size one, so 0 still means one level of data.
struct RawCase {
    const char* what;
    int width, height, format, mipmaps;
    unsigned int size; // of a buffer of 64 bytes
};

// The base is 4 x 4 pixels of 4 bytes, which is exactly 64. One more level adds 2 x 2 x 4 = 16 and
// needs 80. A width of 1 << 30 needs 2^32 bytes, which wraps to 0 in 32-bit arithmetic and would
// then seem to fit. 0x7FFFFFFF levels plus the first overflow an int.
const RawCase kRawCases[] = {
    {"a zero width", 0, 4, Ogre::PF_BYTE_RGBA, 0, 64},
    {"a negative height", 4, -4, Ogre::PF_BYTE_RGBA, 0, 64},
    {"a width beyond the buffer", 1 << 30, 1, Ogre::PF_BYTE_RGBA, 0, 64},
    {"no pixel format", 4, 4, Ogre::PF_UNKNOWN, 0, 64},
    {"a negative pixel format", 4, 4, -3, 0, 64},
    {"a pixel format beyond the last", 4, 4, Ogre::PF_COUNT + 7, 0, 64},
    {"a negative mipmap count", 4, 4, Ogre::PF_BYTE_RGBA, -2, 64},
    {"more levels than the buffer holds", 4, 4, Ogre::PF_BYTE_RGBA, 1, 64},
    {"a huge mipmap count", 1, 1, Ogre::PF_L8, 0x7FFFFFFF, 64},
    {"a length one byte short of the level", 4, 4, Ogre::PF_BYTE_RGBA, 0, 63},
    {"a length of zero", 1, 1, Ogre::PF_L8, 0, 0},
};

TEST_F(TextureBadInput, RawPixelsThatDisagreeWithTheBufferAreRefused)
{
    std::vector<std::uint8_t> pixels(64, 0x80);
    for (const RawCase& c : kRawCases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(CCreateGLTFObj::CreateTexture(kName, pixels.data(), c.size, c.width, c.height, c.format, c.mipmaps));
        ExpectNoTexture("raw-pixel CreateTexture");
        // The same refusal for a name that exists: nothing is looked at.
        EXPECT_FALSE(CCreateGLTFObj::CreateTexture(kSentinelTexture, pixels.data(), c.size, c.width, c.height, c.format,
                                                   c.mipmaps));
    }
    // A buffer longer than its levels is fine.
    EXPECT_TRUE(CCreateGLTFObj::CreateTexture(kName, pixels.data(), 64, 2, 2, Ogre::PF_BYTE_RGBA, 1));
    ExpectStillUsable("raw pixels");
}

TEST_F(TextureBadInput, NamesWithANulAndVeryLongNamesAreTakenAsTheEngineSeesThem)
{
    Bytes png = SmallPng();
    const auto size = static_cast<unsigned int>(png.size());
    // Text after the NUL is no part of the name the engine stores, so a texture made under this
    // name is found and destroyed under the short one.
    const CString withNul = NameWithNul("badinput/nul-name", "ignored tail");
    ASSERT_TRUE(CCreateGLTFObj::CreateTexture(withNul, png.data(), size, 0));
    EXPECT_TRUE(CCreateGLTFObj::IsTextureExists("badinput/nul-name")) << "the name ends at the NUL";
    EXPECT_TRUE(CCreateGLTFObj::DestoryTexture("badinput/nul-name"));
    EXPECT_FALSE(CCreateGLTFObj::IsTextureExists(withNul));

    const CString longName = VeryLongName('t');
    EXPECT_TRUE(CCreateGLTFObj::CreateTextureEx(longName, png.data(), size));
    EXPECT_TRUE(CCreateGLTFObj::IsTextureExists(longName));
    EXPECT_TRUE(CCreateGLTFObj::DestoryTexture(longName));
    EXPECT_FALSE(CCreateGLTFObj::IsTextureExists(longName));
    // This test made no texture under this name: destroying an absent one counts as success.
    EXPECT_TRUE(CCreateGLTFObj::DestoryTexture(VeryLongName('u')));
    ExpectStillUsable("names");
}

TEST_F(TextureBadInput, ImageScaleWithMissingSourcesAndUnwritableDestinations)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vexa-badinput-scale";
    std::filesystem::create_directories(folder);
    const std::string source = (folder / "source.png").string();
    {
        Bytes png = SmallPng();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before ImageScale opens it.
        std::ofstream(source, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    }
    const CString missing((folder / "missing.png").string().c_str());
    const CString out((folder / "out.png").string().c_str());
    EXPECT_FALSE(CCreateGLTFObj::ImageScale(missing, out, 4));
    EXPECT_FALSE(CCreateGLTFObj::ImageScale("", out, 4));
    // A folder opens like a file in the C library and reports the largest
    // file offset as its length: it must not be read into memory.
    const long peakBefore = PeakResidentKilobytes();
    EXPECT_FALSE(CCreateGLTFObj::ImageScale(folder.string().c_str(), out, 4)) << "a folder is no image";
    EXPECT_LT(PeakResidentKilobytes() - peakBefore, 256 * 1024) << "the folder's length was allocated";
    EXPECT_FALSE(CCreateGLTFObj::ImageScale(source.c_str(), out, 0)) << "no width to scale to";
    // Covers the four refusals above, which all name this destination: none of them may leave even
    // an empty file.
    EXPECT_FALSE(std::filesystem::exists(out.GetString()));
    // Saving errors reach the caller as the engine's exception.
    EXPECT_THROW(CCreateGLTFObj::ImageScale(source.c_str(), (folder / "out.no-such-format").string().c_str(), 4),
                 Ogre::Exception);
    // The extension is a known one here, so the failure comes from opening the destination, not
    // from choosing an encoder.
    EXPECT_THROW(CCreateGLTFObj::ImageScale(source.c_str(), (folder / "missing-folder" / "out.png").string().c_str(), 4),
                 Ogre::Exception);
    std::filesystem::remove_all(folder);
    ExpectStillUsable("image files");
}

} // namespace
