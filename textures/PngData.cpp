#include "textures/PngData.h"

#include "textures/ByteReading.h"
#include "textures/ImageLimits.h"

#include <OgreMemoryAllocatorConfig.h>

#include <zlib.h>

#include <algorithm>

#include <cstdint>
#include <cstring>

namespace {

using Count = std::uint64_t;

constexpr std::size_t kSignatureBytes = 8;
constexpr std::size_t kChunkOverhead = 12; // length, type, CRC

bool IsType(const unsigned char* chunk, const char* type)
{
    return std::memcmp(chunk + 4, type, 4) == 0;
}

int ChannelsOf(unsigned colourType)
{
    switch (colourType) {
    case 0: return 1; // grey
    case 2: return 3; // RGB
    case 3: return 1; // palette index
    case 4: return 2; // grey and alpha
    case 6: return 4; // RGBA
    default: return 0;
    }
}

struct Header {
    Count width = 0;
    Count height = 0;
    Count bitsPerPixel = 0;
    bool interlaced = false;
};

// Filtered rows of width x height pixels: a filter byte and the pixels' bytes.
Count RowsBytes(const Header& header, Count width, Count height)
{
    if (width == 0 || height == 0)
        return 0;
    return height * (1 + (width * header.bitsPerPixel + 7) / 8);
}

// The inflated size the image needs: its rows, or the rows of the seven
// Adam7 passes.
Count ImageDataBytes(const Header& header)
{
    if (!header.interlaced)
        return RowsBytes(header, header.width, header.height);
    static const int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    Count total = 0;
    for (const auto& pass : kPasses) {
        const Count width = (header.width + pass[2] - 1 - pass[0]) / pass[2];
        const Count height = (header.height + pass[3] - 1 - pass[1]) / pass[3];
        total += RowsBytes(header, width, height);
    }
    return total;
}

// Inflates the image data chunk by chunk, counting the bytes it makes; into
// a small scratch buffer, or, when given one, into a block that keeps them
// (the scratch then takes what goes beyond the block).
class ImageDataStream {
public:
    ImageDataStream() = default;
    ImageDataStream(const ImageDataStream&) = delete;
    ImageDataStream& operator=(const ImageDataStream&) = delete;
    ~ImageDataStream()
    {
        if (m_started)
            inflateEnd(&m_stream);
    }

    // Apple's PNGs (a CgBI chunk first) hold deflate data without the zlib
    // wrapper.
    bool Start(bool raw)
    {
        std::memset(&m_stream, 0, sizeof(m_stream));
        m_started = inflateInit2(&m_stream, raw ? -MAX_WBITS : MAX_WBITS) == Z_OK;
        return m_started;
    }

    void KeepIn(unsigned char* block, Count capacity)
    {
        m_kept = block;
        m_capacity = capacity;
    }

    bool Started() const { return m_started; }
    bool Ended() const { return m_ended; }
    Count Made() const { return m_made; }

    // False when the data is corrupt or makes more than `limit` bytes.
    bool Feed(const unsigned char* data, std::size_t size, Count limit)
    {
        m_stream.next_in = const_cast<Bytef*>(data);
        m_stream.avail_in = static_cast<uInt>(size);
        for (;;) {
            const uInt offered = OfferOutput();
            const int result = inflate(&m_stream, Z_NO_FLUSH);
            m_made += offered - m_stream.avail_out;
            if (m_made > limit)
                return false;
            if (result == Z_STREAM_END) {
                m_ended = true;
                return true;
            }
            if (result != Z_OK && result != Z_BUF_ERROR)
                return false;
            // Done with this chunk once its bytes are in and no output is
            // pending (a full output buffer may leave some).
            if (result == Z_BUF_ERROR || (m_stream.avail_in == 0 && m_stream.avail_out != 0))
                return true;
        }
    }

private:
    uInt OfferOutput()
    {
        if (m_kept && m_made < m_capacity) {
            m_stream.next_out = m_kept + m_made;
            m_stream.avail_out = static_cast<uInt>(std::min<Count>(m_capacity - m_made, 1u << 30));
        } else {
            m_stream.next_out = m_scratch;
            m_stream.avail_out = sizeof(m_scratch);
        }
        return m_stream.avail_out;
    }

    z_stream m_stream{};
    bool m_started = false;
    bool m_ended = false;
    Count m_made = 0;
    unsigned char* m_kept = nullptr;
    Count m_capacity = 0;
    unsigned char m_scratch[16384];
};

Header ReadHeader(const unsigned char* chunk)
{
    Header header;
    header.width = Big32(chunk + 8);
    header.height = Big32(chunk + 12);
    header.bitsPerPixel = Count(chunk[16]) * ChannelsOf(chunk[17]);
    header.interlaced = chunk[20] == 1;
    return header;
}

// The most bytes a deflate stream of `size` bytes inflates to (each bit of
// a stream can stand for at most 258 / 2 bytes, with some slack).
Count MostInflatedBytes(std::size_t size)
{
    return Count(size) * 1032 + 1024;
}

// An image whose rows the stb codec would hand out unchanged: 8-bit grey,
// grey-alpha, RGB or RGBA samples, deflate, the standard filters, not
// interlaced, described by a first chunk IHDR of its own length.
bool HasPlainSamples(const unsigned char* chunk, Count length)
{
    if (!IsType(chunk, "IHDR") || length != 13)
        return false; // its fields are read only when they are there
    const unsigned colourType = chunk[17];
    return chunk[16] == 8 && colourType != 3 && ChannelsOf(colourType) > 0 && chunk[18] == 0 && chunk[19] == 0 &&
           chunk[20] == 0;
}

// Chunks after the header that the stb codec reads without changing the
// samples: image data, the end, and ancillary chunks other than
// transparency, which adds an alpha channel.
bool LeavesSamplesPlain(const unsigned char* chunk)
{
    if (IsType(chunk, "IDAT") || IsType(chunk, "IEND"))
        return true;
    const bool ancillary = (chunk[4] & 0x20) != 0;
    return ancillary && !IsType(chunk, "tRNS");
}

// Rows are kept for an image with plain samples and a size the data can
// inflate to, in engine memory for the image that takes them over.
void StartKeeping(const unsigned char* chunk, const Header& header, std::size_t size, PngRows& rows)
{
    const Count bytes = ImageDataBytes(header);
    if (bytes == 0 || bytes > MostInflatedBytes(size))
        return;
    rows.block.reset(OGRE_ALLOC_T(unsigned char, static_cast<std::size_t>(bytes), Ogre::MEMCATEGORY_GENERAL));
    rows.width = static_cast<std::uint32_t>(header.width);
    rows.height = static_cast<std::uint32_t>(header.height);
    rows.channels = ChannelsOf(chunk[17]);
}

} // namespace

void PngRows::EngineFree::operator()(unsigned char* block) const
{
    OGRE_FREE(block, Ogre::MEMCATEGORY_GENERAL);
}

const char* PngRefusal(const unsigned char* data, std::size_t size)
{
    return PngRefusal(data, size, nullptr);
}

const char* PngRefusal(const unsigned char* data, std::size_t size, PngRows* keep)
{
    bool apple = false;
    bool headerRead = false;
    bool plain = false;
    Header header;
    ImageDataStream stream;
    std::size_t at = kSignatureBytes;
    while (at + kChunkOverhead <= size) {
        const unsigned char* chunk = data + at;
        const Count length = Big32(chunk);
        if (length > size - at - kChunkOverhead)
            return kImageCutShort;
        if (at == kSignatureBytes)
            plain = keep && HasPlainSamples(chunk, length);
        else if (!LeavesSamplesPlain(chunk))
            plain = false;
        if (IsType(chunk, "CgBI")) {
            apple = true;
        } else if (IsType(chunk, "IHDR") && !headerRead && length >= 13) {
            header = ReadHeader(chunk);
            headerRead = true;
            if (const char* refusal = DeclaredSizeRefusal(header.width, header.height))
                return refusal;
            if (header.bitsPerPixel == 0)
                return nullptr; // the codecs refuse unknown colour types
            if (plain) {
                StartKeeping(chunk, header, size, *keep);
                stream.KeepIn(keep->block.get(), keep->block ? ImageDataBytes(header) : 0);
            }
        } else if (IsType(chunk, "IDAT") && headerRead && !stream.Ended()) {
            if (!stream.Started() && !stream.Start(apple))
                return nullptr;
            if (!stream.Feed(chunk + 8, static_cast<std::size_t>(length), ImageDataBytes(header)))
                return stream.Made() > ImageDataBytes(header) ? kImageOverlong : kImageCorrupt;
        } else if (IsType(chunk, "IEND")) {
            if (plain && keep->block)
                keep->complete = stream.Ended() && stream.Made() == ImageDataBytes(header);
            break;
        }
        at += kChunkOverhead + static_cast<std::size_t>(length);
    }
    if (stream.Started() && !stream.Ended())
        return kImageCutShort;
    return nullptr;
}
