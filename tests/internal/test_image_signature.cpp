// Formats named by the leading bytes of encoded images.
#include "textures/ImageSignature.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds short hand-made byte strings to ImageTypeFromSignature and checks the format name that
// comes back, where an empty name means not recognised. TypeOf passes the string's own size, so
// zero bytes inside it count. TgaHeader and BmpHeader build headers from zeros and set just the
// fields the cases vary.
std::string TypeOf(const std::string& bytes)
{
    return ImageTypeFromSignature(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string TgaHeader(unsigned colourMapType, unsigned imageType, unsigned mapEntryBits, unsigned width,
                      unsigned height, unsigned depth)
{
    std::string header(18, '\0');
    header[1] = static_cast<char>(colourMapType);
    header[2] = static_cast<char>(imageType);
    header[7] = static_cast<char>(mapEntryBits);
    // Width and height are stored low byte first: 300 becomes 0x2C, 0x01.
    header[12] = static_cast<char>(width & 0xFF), header[13] = static_cast<char>(width >> 8);
    header[14] = static_cast<char>(height & 0xFF), header[15] = static_cast<char>(height >> 8);
    header[16] = static_cast<char>(depth);
    return header;
}

std::string BmpHeader(unsigned infoSize)
{
    // 54 bytes are a 14-byte file header and a 40-byte info header. The info header's size is at
    // offset 14, and writing its low byte is enough for the sizes used here, up to 124.
    std::string header(54, '\0');
    header[0] = 'B', header[1] = 'M';
    header[14] = static_cast<char>(infoSize);
    return header;
}

TEST(ImageSignature, KnownSignatures)
{
    // The png row gives its length because its bytes include zeros; a plain literal converted to a
    // string ends at its first zero.
    struct Case {
        const char* what;
        std::string bytes;
        const char* type;
    } cases[] = {
        {"png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "png"},
        {"jpeg jfif", "\xff\xd8\xff\xe0\x00\x10JFIF", "jpeg"},
        {"jpeg exif", "\xff\xd8\xff\xe1", "jpeg"},
        {"gif87", "GIF87a\x01\x00", "gif"},
        {"gif89", "GIF89a\x01\x00", "gif"},
        {"photoshop", "8BPS\x00\x01", "psd"},
        {"radiance", "#?RADIANCE\n", "hdr"},
        {"rgbe", "#?RGBE\n", "hdr"},
        {"softimage", "\x53\x80\xf6\x34 rest", "pic"},
        {"bmp v3", BmpHeader(40), "bmp"},
        {"bmp v5", BmpHeader(124), "bmp"},
        {"os/2 bmp", BmpHeader(12), "bmp"},
        {"ppm", "P6\n3 2\n255\n", "ppm"},
        {"pgm", "P5 3 2 255\n", "pgm"},
        {"tga true colour", TgaHeader(0, 2, 0, 300, 200, 24), "tga"},
        {"tga rle grey", TgaHeader(0, 11, 0, 1, 1, 8), "tga"},
        {"tga colour-mapped", TgaHeader(1, 1, 24, 16, 16, 8), "tga"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypeOf(c.bytes), c.type) << c.what;
}

TEST(ImageSignature, NearMissesAndShortInput)
{
    // Each row misses by one detail. 41 is no known info header size, where 12, 40 and 124 are
    // accepted, and the last header has 17 of its 18 bytes.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "not an image at all"},
        {"png cut short", "\x89PNG\r\n"},
        {"jpeg cut short", "\xff\xd8"},
        {"BM without a header size", BmpHeader(41)},
        {"BM alone", "BM"},
        {"ascii ppm", "P3\n3 2\n255\n"},
        {"P6 without white space", "P6x"},
        {"tga without width", TgaHeader(0, 2, 0, 0, 200, 24)},
        {"tga of an unknown image type", TgaHeader(0, 5, 0, 10, 10, 24)},
        {"tga colour map for true colour", TgaHeader(1, 2, 24, 10, 10, 24)},
        {"tga of odd depth", TgaHeader(0, 2, 0, 10, 10, 7)},
        {"tga header cut short", TgaHeader(0, 2, 0, 10, 10, 24).substr(0, 17)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypeOf(c.bytes), "") << c.what;
    // A null pointer yields the empty name even when the length claims eight bytes.
    EXPECT_EQ(ImageTypeFromSignature(nullptr, 8), "");
}

} // namespace
