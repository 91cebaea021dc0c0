#include "DracoStreamSize.h"

#include <draco/core/draco_types.h>

#include <algorithm>
#include <cstring>

namespace tiles {

namespace {

constexpr size_t kHeaderBytes = 11; // "DRACO", version major and minor, encoder type and method, flags
constexpr std::uint8_t kPointCloud = 0;
constexpr std::uint8_t kSequential = 0, kKdTree = 1;
constexpr std::uint16_t kMetadataFlag = 0x8000;
constexpr std::uint8_t kNamedAttributeKinds = 5; // position, normal, colour, texture coordinate, generic
// Beside its own values, a decoded attribute passes through a portable copy
// of 32-bit integers a component (quantized and predicted values).
constexpr std::uint64_t kPortableBytesPerComponent = 4;

class Reader {
public:
    explicit Reader(ByteView bytes) : m_bytes(bytes) {}

    bool Byte(std::uint8_t& out)
    {
        if (m_at >= m_bytes.size)
            return false;
        out = m_bytes.data[m_at++];
        return true;
    }

    bool Int32(std::int32_t& out)
    {
        if (m_bytes.size - m_at < 4)
            return false;
        std::memcpy(&out, m_bytes.data + m_at, 4);
        m_at += 4;
        return true;
    }

    // Seven bits a byte, the lowest first; the top bit says another follows.
    bool Varint(std::uint32_t& out)
    {
        out = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            std::uint8_t b = 0;
            if (!Byte(b))
                return false;
            out |= std::uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80))
                return true;
        }
        return false;
    }

    void Skip(size_t bytes) { m_at += bytes; }
    size_t Remaining() const { return m_bytes.size - m_at; }

private:
    ByteView m_bytes;
    size_t m_at = 0;
};

// The decoded bytes of one declared attribute a point, or nothing when the
// declaration is not one the decoder accepts.
std::optional<std::uint64_t> AttributeBytes(Reader& in)
{
    std::uint8_t kind = 0, type = 0, components = 0, normalised = 0;
    std::uint32_t uniqueId = 0;
    if (!in.Byte(kind) || !in.Byte(type) || !in.Byte(components) || !in.Byte(normalised) || !in.Varint(uniqueId))
        return std::nullopt;
    if (kind >= kNamedAttributeKinds || type == draco::DT_INVALID || type >= draco::DT_TYPES_COUNT || components == 0)
        return std::nullopt;
    const std::uint64_t valueBytes = std::uint64_t(draco::DataTypeLength(static_cast<draco::DataType>(type)));
    return std::uint64_t(components) * (valueBytes + kPortableBytesPerComponent);
}

} // namespace

std::optional<DracoStreamSize> SizeOfDracoPoints(ByteView bitstream)
{
    if (bitstream.size < kHeaderBytes || std::memcmp(bitstream.data, "DRACO", 5) != 0)
        return std::nullopt;
    const std::uint8_t major = bitstream.data[5], type = bitstream.data[7], method = bitstream.data[8];
    std::uint16_t flags = 0;
    std::memcpy(&flags, bitstream.data + 9, 2);
    if (major != 2 || type != kPointCloud || (method != kSequential && method != kKdTree) || (flags & kMetadataFlag))
        return std::nullopt;
    Reader in(bitstream);
    in.Skip(kHeaderBytes);
    std::int32_t points = 0;
    std::uint8_t decoders = 0;
    if (!in.Int32(points) || points < 0 || !in.Byte(decoders) || decoders == 0)
        return std::nullopt;
    DracoStreamSize size;
    size.points = std::uint64_t(points);
    for (std::uint8_t d = 0; d < decoders; ++d) {
        std::uint32_t attributes = 0;
        if (!in.Varint(attributes) || attributes == 0 || attributes > 5 * in.Remaining())
            return std::nullopt;
        for (std::uint32_t a = 0; a < attributes; ++a) {
            const std::optional<std::uint64_t> bytes = AttributeBytes(in);
            if (!bytes)
                return std::nullopt;
            size.bytesPerPoint += *bytes;
        }
        // A sequential decoder names the way each of its attributes is coded.
        if (method == kSequential)
            in.Skip(std::min<size_t>(attributes, in.Remaining()));
    }
    return size;
}

} // namespace tiles
