#include "textures/RasterHeaders.h"

#include "textures/ByteReading.h"
#include "textures/ImageLimits.h"

#include <cstdint>

namespace {

using Count = std::uint64_t;

Count CeilDiv(Count value, Count divisor)
{
    return (value + divisor - 1) / divisor;
}

// Bytes from `offset` to the end of the data; 0 when it lies beyond.
Count BytesFrom(std::size_t size, Count offset)
{
    return offset < size ? size - offset : 0;
}

// The declared size first: the byte counts below are only computed for
// sizes within the limits, where they cannot overflow.
template <class NeededBytes>
const char* Measure(Count width, Count height, Count present, NeededBytes needed)
{
    if (const char* refusal = DeclaredSizeRefusal(width, height))
        return refusal;
    return needed() > present ? kImageCutShort : nullptr;
}

Count Magnitude(std::int32_t value)
{
    return value < 0 ? Count(0) - Count(std::int64_t(value)) : Count(value);
}

bool IsRowBitDepth(unsigned bits)
{
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool IsSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// The text header of a portable any-map, read as the decoders read it:
// white space and comments (from '#' to the end of the line) between the
// numbers.
class AnyMapHeader {
public:
    AnyMapHeader(const unsigned char* data, std::size_t size) : m_data(data), m_size(size) {}

    Count NextNumber()
    {
        SkipSpaceAndComments();
        Count value = 0;
        for (; m_at < m_size && IsDigit(m_data[m_at]); ++m_at)
            value = value > kHuge ? value : value * 10 + (m_data[m_at] - '0');
        return value;
    }

    // The pixels start after the one white space character that ends the
    // last number.
    Count PixelStart() const { return m_at + 1; }

private:
    static constexpr Count kHuge = Count(1) << 40; // far beyond any limit, no overflow

    void SkipSpaceAndComments()
    {
        while (m_at < m_size) {
            if (IsSpace(m_data[m_at]))
                ++m_at;
            else if (m_data[m_at] == '#')
                while (m_at < m_size && m_data[m_at] != '\n' && m_data[m_at] != '\r')
                    ++m_at;
            else
                break;
        }
    }

    const unsigned char* m_data;
    std::size_t m_size;
    Count m_at = 2; // past the magic number
};

unsigned BitCount(std::uint32_t mask)
{
    unsigned count = 0;
    for (; mask; mask &= mask - 1)
        ++count;
    return count;
}

// Pixels of 16 bits and more (but 24) go through colour masks in the stb
// codec: given in the header for 16- and 32-bit BITFIELDS bitmaps and in
// every V4/V5 header. It reads at most 8 bits a channel and stops the
// process on an assertion for a wider mask.
const char* MaskRefusal(const unsigned char* data, std::size_t size, Count infoSize, unsigned bits, Count compression)
{
    if (bits < 16 || bits == 24)
        return nullptr;
    const bool v4 = infoSize == 108 || infoSize == 124;
    const bool bitfields = (infoSize == 40 || infoSize == 56) && compression == 3 && (bits == 16 || bits == 32);
    if (!v4 && !bitfields)
        return nullptr;
    const int masks = v4 ? 4 : 3;
    // Bit-field masks are read after the basic header whatever its size:
    // stb skips the four mask words a 56-byte header holds and takes the
    // twelve bytes after it.
    const std::size_t masksAt = v4 ? 54 : 14 + static_cast<std::size_t>(infoSize);
    if (size < masksAt + 4u * masks)
        return kImageCutShort;
    for (int m = 0; m < masks; ++m)
        if (BitCount(Little32(data + masksAt + 4 * m)) > 8)
            return kImageUnsafeLayout;
    return nullptr;
}

} // namespace

const char* BmpRefusal(const unsigned char* data, std::size_t size)
{
    const Count infoSize = Little32(data + 14);
    const bool core = infoSize == 12; // OS/2 1.x: 16-bit sizes
    if (size < (core ? 26u : 34u))
        return kImageCutShort;
    const Count width = core ? Little16(data + 18) : Magnitude(std::int32_t(Little32(data + 18)));
    const Count height = core ? Little16(data + 20) : Magnitude(std::int32_t(Little32(data + 22)));
    const unsigned bits = core ? Little16(data + 24) : Little16(data + 28);
    const Count compression = core ? 0 : Little32(data + 30);
    if (const char* refusal = MaskRefusal(data, size, infoSize, bits, compression))
        return refusal;
    // Run-length encoded bitmaps may end early by design (the rest is left
    // blank), so only their size is checked. Every other compression value
    // counts as raw pixels: the engine's stb codec reads unknown ones (and
    // JPEG or PNG contents) as raw rows, so 55 bytes declaring 4096 x 4096
    // became a 64 MiB image of zeros.
    const bool raw = compression != 1 && compression != 2;
    if (!raw)
        return DeclaredSizeRefusal(width, height);
    // A raw bit depth no decoder knows: the stb codec reads it through the
    // colour masks, far past the data it has.
    if (!IsRowBitDepth(bits))
        return kImageUnsafeLayout;
    return Measure(width, height, BytesFrom(size, 14 + infoSize), [&] {
        const Count rowBytes = CeilDiv(width * bits, 32) * 4; // rows are padded to 4 bytes
        return rowBytes * (height - 1) + CeilDiv(width * bits, 8);
    });
}

const char* TgaRefusal(const unsigned char* data, std::size_t size)
{
    const Count idLength = data[0];
    const bool mapped = data[1] == 1;
    const unsigned imageType = data[2];
    const Count mapLength = Little16(data + 5);
    const Count mapEntryBytes = CeilDiv(data[7], 8);
    const Count width = Little16(data + 12);
    const Count height = Little16(data + 14);
    const Count pixelBytes = CeilDiv(data[16], 8);
    const Count pixelStart = 18 + idLength + (mapped ? mapLength * mapEntryBytes : 0);
    if (pixelStart > size)
        return kImageCutShort;
    return Measure(width, height, BytesFrom(size, pixelStart), [&] {
        const Count pixels = width * height;
        // A run-length packet is a count byte and one pixel, for up to 128 pixels.
        return imageType >= 9 ? CeilDiv(pixels, 128) * (1 + pixelBytes) : pixels * pixelBytes;
    });
}

const char* PortableAnyMapRefusal(const unsigned char* data, std::size_t size)
{
    const Count channels = data[1] == '6' ? 3 : 1;
    AnyMapHeader header(data, size);
    const Count width = header.NextNumber();
    const Count height = header.NextNumber();
    const Count maximum = header.NextNumber();
    const Count sampleBytes = maximum > 255 ? 2 : 1;
    return Measure(width, height, BytesFrom(size, header.PixelStart()),
                   [&] { return width * height * channels * sampleBytes; });
}

const char* PsdRefusal(const unsigned char* data, std::size_t size)
{
    if (size < 26)
        return kImageCutShort;
    const Count channels = Big16(data + 12);
    const Count height = Big32(data + 14);
    const Count width = Big32(data + 18);
    const Count depth = Big16(data + 22);
    if (const char* refusal = DeclaredSizeRefusal(width, height))
        return refusal;
    // Colour mode data, image resources, layers and masks: each a 32-bit
    // length and that many bytes, before the merged image.
    Count at = 26;
    for (int section = 0; section < 3; ++section) {
        if (at + 4 > size)
            return kImageCutShort;
        at += 4 + Big32(data + at);
    }
    if (at + 2 > size)
        return kImageCutShort;
    const unsigned compression = Big16(data + at);
    at += 2;
    if (channels == 0 || channels > 56 || (depth != 1 && depth != 8 && depth != 16 && depth != 32) ||
        compression > 1)
        return nullptr; // not an image the codecs read
    const Count planeBytes = height * CeilDiv(width * depth, 8);
    // Raw planes, or per row a 16-bit byte count and PackBits packets of at
    // least two bytes for up to 128 bytes.
    const Count needed =
        compression == 0 ? planeBytes * channels : channels * (2 * height + 2 * CeilDiv(planeBytes, 128));
    return needed > BytesFrom(size, at) ? kImageCutShort : nullptr;
}

const char* GifRefusal(const unsigned char* data, std::size_t size)
{
    if (size < 10)
        return kImageCutShort;
    // The logical screen: the codec allocates it whole before any frame.
    return DeclaredSizeRefusal(Little16(data + 6), Little16(data + 8));
}
