#include "textures/JpegTables.h"

#include <cstdint>

namespace {

// Marker codes (the byte after 0xFF).
constexpr unsigned char kStartOfImage = 0xD8;
constexpr unsigned char kEndOfImage = 0xD9;
constexpr unsigned char kDefineHuffman = 0xC4;
constexpr unsigned char kProgressiveFrame = 0xC2;
constexpr unsigned char kStartOfScan = 0xDA;

constexpr int kSlots = 4; // table slots per class
constexpr int kDc = 0, kAc = 1;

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

    bool Run()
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
                return true;
            if (IsStandalone(marker))
                continue;
            if (at + 2 > m_size)
                return true;
            const std::size_t length = std::size_t(m_data[at]) << 8 | m_data[at + 1];
            if (length < 2 || at + length > m_size)
                return true; // cut short or broken: the decoder's to judge
            const unsigned char* segment = m_data + at + 2;
            const std::size_t segmentSize = length - 2;
            if (marker == kDefineHuffman && !DefineTables(segment, segmentSize))
                return false;
            if (IsStartOfFrame(marker) && !m_framed) { // the decoder goes by the first frame
                if (IsArithmeticFrame(marker))
                    return true;
                m_framed = true;
                m_progressive = marker == kProgressiveFrame;
            }
            if (marker == kStartOfScan && !ScanTablesDefined(segment, segmentSize))
                return false;
            at += length;
            if (marker == kStartOfScan)
                at = PastEntropyCodedData(at);
        }
        return true;
    }

private:
    // Marks each table of a DHT segment as defined, after checking that its
    // code counts describe a Huffman table.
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
                if (code > (1u << length))
                    return false; // more codes of this length than fit
                code <<= 1;
            }
            if (symbols > 256)
                return false;
            m_defined[tableClass][slot] = true;
            at += 17 + symbols;
        }
        return true;
    }

    // A baseline or extended scan decodes with both tables of every
    // component. A progressive scan decodes DC coefficients in its first DC
    // pass and AC coefficients otherwise, each with its own table only
    // (encoders name table 0 for the unused class without defining it).
    bool ScanTablesDefined(const unsigned char* segment, std::size_t size)
    {
        if (size < 1)
            return true;
        const std::size_t components = segment[0];
        if (size < 1 + 2 * components + 3)
            return true;
        const unsigned char spectralStart = segment[1 + 2 * components];
        const unsigned char approximationHigh = segment[1 + 2 * components + 2] >> 4;
        const bool usesDc = !m_progressive || (spectralStart == 0 && approximationHigh == 0);
        const bool usesAc = !m_progressive || spectralStart != 0;
        for (std::size_t c = 0; c < components; ++c) {
            const int dc = segment[2 + 2 * c] >> 4;
            const int ac = segment[2 + 2 * c] & 0x0F;
            if (usesDc && (dc >= kSlots || !m_defined[kDc][dc]))
                return false;
            if (usesAc && (ac >= kSlots || !m_defined[kAc][ac]))
                return false;
        }
        return true;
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
    bool m_defined[2][kSlots] = {};
};

} // namespace

bool JpegScansHaveTables(const unsigned char* data, std::size_t size)
{
    if (size < 2 || data[0] != 0xFF || data[1] != kStartOfImage)
        return true;
    return JpegWalk(data, size).Run();
}
