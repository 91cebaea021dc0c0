#include "textures/PicData.h"

#include "textures/ByteReading.h"
#include "textures/ImageLimits.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Count = std::uint64_t;

constexpr std::size_t kHeaderBytes = 104; // magic, version, comment, "PICT", size, ratio, fields, pad
constexpr std::size_t kMostPackets = 10;

struct Packet {
    unsigned type;     // 0 raw, 1 runs, 2 runs and raw pixels
    Count channels;    // bytes per pixel value: one per channel in the mask
};

// Reads as the codec reads: a value needs all its bytes present, and after a
// count byte the data must go on.
class PicWalk {
public:
    PicWalk(const unsigned char* data, std::size_t size, std::size_t at) : m_data(data), m_size(size), m_at(at) {}

    const char* Run(Count width, Count height)
    {
        std::vector<Packet> packets;
        if (const char* refusal = ReadPackets(packets))
            return refusal;
        for (Count row = 0; row < height; ++row)
            for (const Packet& packet : packets)
                if (const char* refusal = Row(packet, width))
                    return refusal;
        return nullptr;
    }

private:
    const char* ReadPackets(std::vector<Packet>& packets)
    {
        for (bool chained = true; chained;) {
            if (packets.size() == kMostPackets)
                return kImageCorrupt;
            if (m_size - m_at <= 4)
                return kImageCutShort;
            const unsigned char* packet = m_data + m_at;
            m_at += 4;
            chained = packet[0] != 0;
            if (packet[1] != 8 || packet[2] > 2)
                return kImageCorrupt; // 8 bits a channel, a known packet type
            const unsigned mask = packet[3];
            packets.push_back({packet[2], Count(((mask >> 7) & 1) + ((mask >> 6) & 1) + ((mask >> 5) & 1) +
                                                ((mask >> 4) & 1))});
        }
        return nullptr;
    }

    bool Take(Count bytes)
    {
        if (bytes > m_size - m_at)
            return false;
        m_at += static_cast<std::size_t>(bytes);
        return true;
    }

    // A count byte, after which the data must go on.
    bool TakeCount(unsigned& count)
    {
        if (m_size - m_at < 2)
            return false;
        count = m_data[m_at++];
        return true;
    }

    const char* Row(const Packet& packet, Count width)
    {
        if (packet.type == 0)
            return Take(width * packet.channels) ? nullptr : kImageCutShort;
        for (Count left = width; left > 0;) {
            unsigned count = 0;
            if (!TakeCount(count))
                return kImageCutShort;
            Count pixels = count;
            Count valueBytes = packet.channels;
            if (packet.type == 1) {
                pixels = pixels > left ? left : pixels;
            } else if (count >= 128) {
                if (count == 128) {
                    if (m_size - m_at < 2)
                        return kImageCutShort;
                    pixels = Big16(m_data + m_at);
                    m_at += 2;
                } else {
                    pixels = count - 127;
                }
                if (pixels > left)
                    return kImageCorrupt;
            } else {
                pixels = count + 1;
                if (pixels > left)
                    return kImageCorrupt;
                valueBytes = pixels * packet.channels; // raw pixels follow
            }
            if (!Take(valueBytes))
                return kImageCutShort;
            left -= pixels;
        }
        return nullptr;
    }

    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_at;
};

} // namespace

const char* PicRefusal(const unsigned char* data, std::size_t size)
{
    if (size < kHeaderBytes)
        return kImageCutShort;
    if (std::memcmp(data + 88, "PICT", 4) != 0)
        return nullptr; // the codec does not read it as a PIC
    const Count width = Big16(data + 92);
    const Count height = Big16(data + 94);
    if (const char* refusal = DeclaredSizeRefusal(width, height))
        return refusal;
    return PicWalk(data, size, kHeaderBytes).Run(width, height);
}
