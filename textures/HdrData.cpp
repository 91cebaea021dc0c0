#include "textures/HdrData.h"

#include "textures/ImageLimits.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using Count = std::uint64_t;

// The text header: lines up to an empty one, then the resolution line.
class HdrHeader {
public:
    HdrHeader(const unsigned char* data, std::size_t size) : m_data(data), m_size(size) {}

    // False when the header has no end or no "-Y <height> +X <width>" line
    // (the codecs refuse such headers, and other layouts, themselves).
    bool Read(Count& width, Count& height)
    {
        std::string line;
        while (NextLine(line))
            if (line.empty())
                return NextLine(line) && ParseResolution(line, width, height);
        return false;
    }

    std::size_t PixelStart() const { return m_at; }

private:
    bool NextLine(std::string& line)
    {
        if (m_at >= m_size)
            return false;
        line.clear();
        for (; m_at < m_size && m_data[m_at] != '\n'; ++m_at)
            if (line.size() < kLongestLine)
                line.push_back(static_cast<char>(m_data[m_at]));
        if (m_at < m_size)
            ++m_at;
        // The codecs read each line as a C string: a line that starts with a
        // zero byte is the empty line that ends the header.
        line.resize(std::strlen(line.c_str()));
        return true;
    }

    // Reads a number as strtol does: leading white space and a sign are
    // allowed. A negative number reads as 0 (an image without pixels).
    static bool ParseNumber(const std::string& text, std::size_t& at, Count& value)
    {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        const bool negative = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+'))
            ++at;
        const std::size_t start = at;
        value = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            value = value > kHuge ? value : value * 10 + Count(text[at] - '0');
        if (negative)
            value = 0;
        return at > start;
    }

    static bool ParseResolution(const std::string& line, Count& width, Count& height)
    {
        if (line.compare(0, 3, "-Y ") != 0)
            return false;
        std::size_t at = 3;
        if (!ParseNumber(line, at, height))
            return false;
        while (at < line.size() && line[at] == ' ')
            ++at;
        if (line.compare(at, 3, "+X ") != 0)
            return false;
        at += 3;
        return ParseNumber(line, at, width);
    }

    static constexpr std::size_t kLongestLine = 1023;
    static constexpr Count kHuge = Count(1) << 40;

    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Walks the scanlines from `at`: flat RGBE pixels, or per scanline a
// (2, 2, width) mark and four channels of run and dump packets. False when
// the data ends first.
class ScanlineWalk {
public:
    ScanlineWalk(const unsigned char* data, std::size_t size, Count width, Count height)
        : m_data(data), m_size(size), m_width(width), m_height(height)
    {
    }

    bool Run(std::size_t at)
    {
        const bool encodable = m_width >= 8 && m_width < 32768;
        for (Count row = 0; encodable && row < m_height; ++row) {
            if (at + 4 > m_size)
                return false;
            const unsigned char* mark = m_data + at;
            if (mark[0] != 2 || mark[1] != 2 || (mark[2] & 0x80))
                break; // flat pixels from here: the codecs read the whole image flat
            if ((Count(mark[2]) << 8 | mark[3]) != m_width)
                return true; // the codecs refuse a scanline of another length
            at += 4;
            for (int channel = 0; channel < 4; ++channel) {
                if (!Channel(at))
                    return false;
                if (m_codecRefuses || m_corrupt)
                    return true;
            }
            if (row + 1 == m_height)
                return true;
        }
        return m_size - at >= m_width * m_height * 4;
    }

    // After Run: a scanline holds a packet of no pixels.
    bool Corrupt() const { return m_corrupt; }

private:
    bool Channel(std::size_t& at)
    {
        Count filled = 0;
        while (filled < m_width) {
            if (at >= m_size)
                return false;
            Count count = m_data[at++];
            const bool run = count > 128;
            count = run ? count - 128 : count;
            if (count == 0) {
                // A packet of no pixels does not move the decoder on: once the
                // data ends, some stb versions read such packets for ever.
                m_corrupt = true;
                return true;
            }
            if (count > m_width - filled) {
                m_codecRefuses = true; // an overlong packet
                return true;
            }
            const Count bytes = run ? 1 : count;
            if (bytes > m_size - at)
                return false;
            at += static_cast<std::size_t>(bytes);
            filled += count;
        }
        return true;
    }

    const unsigned char* m_data;
    std::size_t m_size;
    Count m_width;
    Count m_height;
    bool m_codecRefuses = false;
    bool m_corrupt = false;
};

} // namespace

const char* HdrRefusal(const unsigned char* data, std::size_t size)
{
    HdrHeader header(data, size);
    Count width = 0, height = 0;
    if (!header.Read(width, height))
        return nullptr;
    if (const char* refusal = DeclaredSizeRefusal(width, height))
        return refusal;
    ScanlineWalk walk(data, size, width, height);
    if (!walk.Run(header.PixelStart()))
        return kImageCutShort;
    return walk.Corrupt() ? kImageCorrupt : nullptr;
}
