// Small image files whose headers a codec would trust: sizes beyond the
// library's limits, pixel data shorter than its header declares, PNG data
// that does not end or inflates too far, HDR scanlines cut short, and JPEG
// Huffman tables that no conforming decoder accepts. Before the library
// checked them itself, each made the engine's stb codec allocate gigabytes,
// decode for seconds, loop for ever or stop the process, or handed out an
// image of zeros. On a host with only that codec, every entry point must now
// refuse them before any codec sees them, while valid files of every format
// the library recognises still decode. The files and how they are made:
// tests/data/images/make_images.py.
#include "ImageRefusalKit.h"

#include "../textures/TextureTestSupport.h"

#include <OgreDataStream.h>
#include <OgreImage.h>

#include <memory>

#include <string>

namespace {

const std::string kFolder = std::string(VEXA_TEST_DATA_DIR) + "/images/";

const char* const kTooLarge = "more than 16384 pixels a side";
const char* const kNoPixels = "declares no pixels";
const char* const kCutShort = "less data than its header declares";
const char* const kOverlong = "more pixels than its header declares";
const char* const kCorrupt = "compressed data is corrupt";
const char* const kBadTable = "not a valid prefix code";
const char* const kUnsafeLayout = "cannot read safely";
const char* const kUnsafeFormat = "cannot read it safely";
const char* const kTooManyLevels = "more mipmap levels than its size has";
const char* const kFormatUnknown = "pixel format is not one the engine's decoder reads";
const char* const kLevelOverlong = "a level larger than its size and pixel format give it";
const char* const kBlockCompressed = "pixels are block-compressed";

struct Refused {
    const char* file;
    const char* reason;
};

const Refused kRefused[] = {
    {"tga-beyond-limits.tga", kTooLarge},     {"tga-rle-short.tga", kCutShort},
    {"tga-raw-short.tga", kCutShort},         {"tga-colour-map-short.tga", kCutShort},
    {"bmp-beyond-limits.bmp", kTooLarge},     {"bmp-raw-short.bmp", kCutShort},
    {"bmp-wide-masks.bmp", kUnsafeLayout},    {"bmp-v5-wide-masks.bmp", kUnsafeLayout},
    {"bmp-bit-depth-unknown.bmp", kUnsafeLayout}, {"bmp-v3-wide-masks.bmp", kUnsafeLayout},
    {"bmp-unknown-compression.bmp", kCutShort},
    {"pgm-raw-short.pgm", kCutShort},         {"ppm-beyond-limits.ppm", kTooLarge},
    {"psd-raw-short.psd", kCutShort},         {"psd-rle-short.psd", kCutShort},
    {"pic-raw-short.pic", kCutShort},         {"pic-unknown-packet.pic", kCorrupt},
    {"pic-runs-cut.pic", kCutShort},          {"gif-beyond-limits.gif", kTooLarge},
    {"hdr-beyond-limits.hdr", kTooLarge},     {"hdr-rle-cut.hdr", kCutShort},
    {"hdr-flat-short.hdr", kCutShort},        {"hdr-zero-byte-line.hdr", kCorrupt},
    {"png-beyond-limits.png", kTooLarge},
    {"png-chunk-overlong.png", kCutShort},    {"png-stream-cut.png", kCutShort},
    {"png-stream-overlong.png", kOverlong},   {"png-stream-corrupt.png", kCorrupt},
    {"jpeg-beyond-limits.jpg", kTooLarge},    {"jpeg-scan-short.jpg", kCutShort},
    {"jpeg-no-pixels.jpg", kNoPixels},        {"jpeg-dc-symbol.jpg", kBadTable},
    {"jpeg-all-ones-code.jpg", kBadTable},    {"jpeg-symbols-missing.jpg", kBadTable},
    {"dds-beyond-limits.dds", kTooLarge},     {"dds-volume-beyond-limits.dds", kTooLarge},
    {"dds-cube-beyond-limits.dds", kTooLarge}, {"dds-levels-impossible.dds", kTooManyLevels},
    {"dds-dxt-short.dds", kCutShort},         {"dds-raw-short.dds", kCutShort},
    {"dds-dx10-short.dds", kCutShort},        {"ktx-beyond-limits.ktx", kTooLarge},
    {"dds-dx10-format-unknown.dds", kFormatUnknown}, {"dds-masks-unknown.dds", kFormatUnknown},
    {"dds-bc5.dds", kBlockCompressed},
    {"ktx-level-overlong.ktx", kLevelOverlong}, {"ktx-faces-beyond-limits.ktx", kTooLarge},
    {"ktx-levels-impossible.ktx", kTooManyLevels}, {"ktx-key-values-short.ktx", kCutShort},
    {"ktx-short.ktx", kCutShort},             {"pkm-any.pkm", kUnsafeFormat},
    {"astc-beyond-limits.astc", kTooLarge},   {"astc-depth-beyond-limits.astc", kTooLarge},
    {"astc-short.astc", kCutShort},           {"astc-block-unknown.astc", kUnsafeLayout},
};

struct Decoded {
    const char* file;
    unsigned width;
    unsigned height;
};

const Decoded kValid[] = {
    {"valid.tga", 16, 8}, {"valid.bmp", 16, 8}, {"valid.ppm", 16, 8}, {"valid.pgm", 16, 8},
    {"valid.psd", 16, 8}, {"valid.gif", 16, 8}, {"valid.hdr", 16, 8}, {"valid.pic", 16, 8},
    {"valid-interlaced.png", 13, 7}, {"valid-dxt1.dds", 16, 8}, {"valid-bgra.dds", 16, 8},
    {"valid-rgba-dx10.dds", 16, 8}, {"valid.ktx", 16, 8}, {"valid.astc", 16, 8},
};

using ImageLimits = vexatest::ImageRefusalTest;

TEST_F(ImageLimits, HeadersACodecWouldTrustAreRefusedBeforeDecoding)
{
    for (const Refused& item : kRefused) {
        SCOPED_TRACE(item.file);
        const texturetest::Bytes bytes = texturetest::ReadFile(kFolder + item.file);
        ASSERT_FALSE(bytes.empty());
        ExpectRefusedByEveryEntryPoint(bytes, item.reason);
    }
    ExpectTheEngineStillDraws();
}

// Pixels the engine's codec hands out block-compressed (DXT where the render
// system draws it, ETC and ASTC always): the library cannot resize or filter
// them and refuses them after decoding.
bool DecodesBlockCompressed(const std::string& file, texturetest::Bytes bytes)
{
    Ogre::Image image;
    image.load(std::make_shared<Ogre::MemoryDataStream>(bytes.data(), bytes.size(), false, true),
               file.substr(file.rfind('.') + 1));
    return Ogre::PixelUtil::isCompressed(image.getFormat());
}

TEST_F(ImageLimits, ValidImagesOfEveryRecognisedFormatStillDecode)
{
    for (const Decoded& item : kValid) {
        SCOPED_TRACE(item.file);
        texturetest::Bytes bytes = texturetest::ReadFile(kFolder + item.file);
        ASSERT_FALSE(bytes.empty());
        if (DecodesBlockCompressed(item.file, bytes)) {
            ExpectRefusedByEveryEntryPoint(bytes, kBlockCompressed);
            continue;
        }
        const auto size = static_cast<unsigned int>(bytes.size());
        void* decoded = nullptr;
        ASSERT_TRUE(CCreateGLTFObj::ImageToMipmap(bytes.data(), size, decoded));
        const auto* image = static_cast<Ogre::Image*>(decoded);
        EXPECT_EQ(image->getWidth(), item.width);
        EXPECT_EQ(image->getHeight(), item.height);
        CCreateGLTFObj::DestoryImage(decoded);

        EXPECT_TRUE(CCreateGLTFObj::CreateTexture(kName, bytes.data(), size, -1));
        EXPECT_TRUE(CCreateGLTFObj::IsTextureExists(kName));
        CCreateGLTFObj::DestoryTexture(kName);
    }
}

} // namespace
