#include "textures/JpegTables.h"

#include "textures/ByteReading.h"
#include "textures/ImageLimits.h"

#include <algorithm>
#include <cstdint>

namespace {

// Marker codes (the byte after 0xFF).
constexpr unsigned char kStartOfImage = 0xD8;
constexpr unsigned char kEndOfImage = 0xD9;
constexpr unsigned char kDefineHuffman = 0xC4;
constexpr unsigned char kProgressiveFrame = 0xC2;
constexpr unsigned char kLosslessFrame = 0xC3;
constexpr unsigned char kDifferentialLosslessFrame = 0xC7;
constexpr unsigned char kStartOfScan = 0xDA;

constexpr int kSlots = 4; // table slots per class
constexpr int kDc = 0, kAc = 1;

constexpr const char* kUndefinedTable = "a JPEG scan uses a Huffman table that was never defined";
constexpr const char* kBadTable = "a JPEG Huffman table is not a valid prefix code";

bool IsRestart(unsigned char marker)
{
    return marker >= 0xD0 && marker <= 0xD7;
}

bool IsStandalone(unsigned char marker)
{
    return IsRestart(marker) || marker == 0x01 || marker == kStartOfImage || marker == kEndOfImage;
}

bool IsStartOfFrame(unsigned char marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != kDefineHuffman && marker != 0xC8 && marker != 0xCC;
}

// Frames from 0xC9 on are arithmetic coded: their scans use no Huffman
// tables (and the stb decoder refuses them).
bool IsArithmeticFrame(unsigned char marker)
{
    return marker >= 0xC9;
}

class JpegWalk {
public:
    JpegWalk(const unsigned char* data, std::size_t size) : m_data(data), m_size(size) {}

    const char* Run()
    {
        std::size_t at = 2; // past the start of image
        while (at + 1 < m_size) {
            if (m_data[at] != 0xFF) {
                // Out of step: the decoder steps over stray bytes to the
                // next marker, and so does this walk.
                ++at;
                continue;
            }
            const unsigned char marker = m_data[at + 1];
            if (marker == 0xFF) { // fill byte
                ++at;
                continue;
            }
            at += 2;
            if (marker == kEndOfImage)
                break;
            if (IsStandalone(marker))
                continue;
            if (at + 2 > m_size)
                break;
            const std::size_t length = std::size_t(m_data[at]) << 8 | m_data[at + 1];
            if (length < 2 || at + length > m_size)
                break; // cut short or broken: the decoder's to judge
            const unsigned char* segment = m_data + at + 2;
            const std::size_t segmentSize = length - 2;
            if (marker == kDefineHuffman && !DefineTables(segment, segmentSize))
                return kBadTable;
            if (IsStartOfFrame(marker) && !m_framed) { // the decoder goes by the first frame
                if (IsArithmeticFrame(marker))
                    return nullptr;
                ReadFrame(marker, segment, segmentSize);
            }
            if (marker == kStartOfScan) {
                if (const char* refusal = CheckScanTables(segment, segmentSize))
                    return refusal;
            }
            at += length;
            if (marker == kStartOfScan) {
                const std::size_t end = PastEntropyCodedData(at);
                m_codedBytes += end - at;
                at = end;
            }
        }
        return m_framed ? FrameRefusal() : nullptr;
    }

private:
    // Marks each table of a DHT segment as defined, after checking it as
    // conforming decoders do: at most 256 symbols, all of them present, and
    // code counts that leave every length's codes short of all one bits.
    bool DefineTables(const unsigned char* segment, std::size_t size)
    {
        std::size_t at = 0;
        while (at + 17 <= size) {
            const int tableClass = segment[at] >> 4;
            const int slot = segment[at] & 0x0F;
            if (tableClass > kAc || slot >= kSlots)
                return false;
            std::uint32_t symbols = 0;
            std::uint32_t code = 0;
            for (int length = 1; length <= 16; ++length) {
                const unsigned char count = segment[at + length];
                symbols += count;
                code += count;
                if (count > 0 && code >= (1u << length))
                    return false; // more codes of this length than fit
                code <<= 1;
            }
            if (symbols > 256 || at + 17 + symbols > size)
                return false;
            const unsigned char* values = segment + at + 17;
            m_defined[tableClass][slot] = true;
            m_largestSymbol[tableClass][slot] = symbols == 0 ? 0 : *std::max_element(values, values + symbols);
            at += 17 + symbols;
        }
        return true;
    }

    void ReadFrame(unsigned char marker, const unsigned char* segment, std::size_t size)
    {
        m_framed = true;
        m_progressive = marker == kProgressiveFrame;
        m_lossless = marker == kLosslessFrame || marker == kDifferentialLosslessFrame;
        if (size >= 5) {
            m_height = Big16(segment + 1);
            m_width = Big16(segment + 3);
        }
    }

    // The declared size within the library's limits, and enough coded data
    // for it: a Huffman-coded scan spends at least one bit on each 8 x 8
    // block it codes, and components subsampled up to 4 x 4 have at least
    // 1/16 of the image's blocks.
    const char* FrameRefusal() const
    {
        if (const char* refusal = DeclaredSizeRefusal(m_width, m_height))
            return refusal;
        const std::uint64_t blocks = ((m_width + 7) / 8) * ((m_height + 7) / 8);
        return m_codedBytes * 8 * 16 < blocks ? kImageCutShort : nullptr;
    }

    // A baseline or extended scan decodes with both tables of every
    // component. A progressive scan decodes DC coefficients in its first DC
    // pass and AC coefficients otherwise, each with its own table only
    // (encoders name table 0 for the unused class without defining it).
    const char* CheckScanTables(const unsigned char* segment, std::size_t size) const
    {
        if (size < 1)
            return nullptr;
        const std::size_t components = segment[0];
        if (size < 1 + 2 * components + 3)
            return nullptr;
        const unsigned char spectralStart = segment[1 + 2 * components];
        const unsigned char approximationHigh = segment[1 + 2 * components + 2] >> 4;
        const bool usesDc = !m_progressive || (spectralStart == 0 && approximationHigh == 0);
        const bool usesAc = !m_progressive || spectralStart != 0;
        // A DC symbol is the bit count of a difference: at most 15 (16 in
        // lossless frames); decoders read that many bits at once.
        const int largestDc = m_lossless ? 16 : 15;
        for (std::size_t c = 0; c < components; ++c) {
            const int dc = segment[2 + 2 * c] >> 4;
            const int ac = segment[2 + 2 * c] & 0x0F;
            if (usesDc && (dc >= kSlots || !m_defined[kDc][dc]))
                return kUndefinedTable;
            if (usesDc && m_largestSymbol[kDc][dc] > largestDc)
                return kBadTable;
            if (usesAc && (ac >= kSlots || !m_defined[kAc][ac]))
                return kUndefinedTable;
        }
        return nullptr;
    }

    // The position of the first marker after a scan's coded data: a 0xFF
    // that is neither a stuffed zero nor a restart marker.
    std::size_t PastEntropyCodedData(std::size_t at) const
    {
        for (; at + 1 < m_size; ++at) {
            if (m_data[at] != 0xFF)
                continue;
            const unsigned char next = m_data[at + 1];
            if (next != 0x00 && next != 0xFF && !IsRestart(next))
                return at;
        }
        return m_size;
    }

    const unsigned char* m_data;
    std::size_t m_size;
    bool m_framed = false;
    bool m_progressive = false;
    bool m_lossless = false;
    std::uint64_t m_width = 0;
    std::uint64_t m_height = 0;
    std::uint64_t m_codedBytes = 0;
    bool m_defined[2][kSlots] = {};
    int m_largestSymbol[2][kSlots] = {};
};

} // namespace

const char* JpegRefusal(const unsigned char* data, std::size_t size)
{
    if (size < 2 || data[0] != 0xFF || data[1] != kStartOfImage)
        return nullptr;
    return JpegWalk(data, size).Run();
}
