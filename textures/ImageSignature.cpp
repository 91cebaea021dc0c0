#include "textures/ImageSignature.h"

#include "textures/ByteReading.h"

#include <cstring>

namespace {

struct Signature {
    const char* magic;
    std::size_t length;
    const char* type;
};

// Formats with a fixed magic number at the start of the file.
const Signature kSignatures[] = {
    {"\x89PNG\r\n\x1a\n", 8, "png"},
    {"\xff\xd8\xff", 3, "jpeg"},
    {"GIF87a", 6, "gif"},
    {"GIF89a", 6, "gif"},
    {"8BPS", 4, "psd"},
    {"#?RADIANCE", 10, "hdr"},
    {"#?RGBE", 6, "hdr"},
    {"\x53\x80\xf6\x34", 4, "pic"},
    {"DDS ", 4, "dds"},
    {"\xabKTX 11\xbb\r\n\x1a\n", 12, "ktx"},
    {"PKM ", 4, "pkm"},
    {"\x13\xab\xa1\x5c", 4, "astc"},
};

bool StartsWith(const unsigned char* bytes, std::size_t count, const char* magic, std::size_t length)
{
    return count >= length && std::memcmp(bytes, magic, length) == 0;
}

// "BM" alone is too weak a mark; the size of the header that follows it
// takes one of a few values.
bool IsBmp(const unsigned char* bytes, std::size_t count)
{
    if (count < 18 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const std::uint32_t infoSize = Little32(bytes + 14);
    return infoSize == 12 || infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 64 ||
           infoSize == 108 || infoSize == 124;
}

// Binary portable pixmaps: "P6" (colour) or "P5" (grey) and white space.
const char* PortableAnyMapType(const unsigned char* bytes, std::size_t count)
{
    if (count < 3 || bytes[0] != 'P')
        return nullptr;
    const unsigned char next = bytes[2];
    if (next != ' ' && next != '\t' && next != '\n' && next != '\r')
        return nullptr;
    return bytes[1] == '6' ? "ppm" : bytes[1] == '5' ? "pgm" : nullptr;
}

bool IsPixelDepth(unsigned bits) { return bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32; }

// A TGA file has no magic number; its 18-byte header is checked field by
// field instead, which is why it is tried last.
bool IsTga(const unsigned char* bytes, std::size_t count)
{
    if (count < 18)
        return false;
    const unsigned colourMapType = bytes[1];
    const unsigned imageType = bytes[2];
    if (colourMapType == 1) {
        if (imageType != 1 && imageType != 9)
            return false;
        if (!IsPixelDepth(bytes[7]))
            return false;
    } else if (colourMapType == 0) {
        if (imageType != 2 && imageType != 3 && imageType != 10 && imageType != 11)
            return false;
    } else {
        return false;
    }
    const unsigned width = Little16(bytes + 12);
    const unsigned height = Little16(bytes + 14);
    return width >= 1 && height >= 1 && IsPixelDepth(bytes[16]);
}

} // namespace

Ogre::String ImageTypeFromSignature(const unsigned char* bytes, std::size_t count)
{
    if (!bytes)
        return Ogre::String();
    for (const Signature& signature : kSignatures)
        if (StartsWith(bytes, count, signature.magic, signature.length))
            return signature.type;
    if (IsBmp(bytes, count))
        return "bmp";
    if (const char* type = PortableAnyMapType(bytes, count))
        return type;
    if (IsTga(bytes, count))
        return "tga";
    return Ogre::String();
}
