/*
 * Builds numbers from single bytes, so neither the host's byte order nor the address's alignment
 * matters. The readers take a bare pointer and check no length, so a caller first proves the bytes
 * are there, with a size test or through SliceOf.
 */
#include "TileBytes.h"

#include <cstring>

namespace tiles {

std::uint32_t ReadU32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

std::uint16_t ReadU16(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

float ReadF32(const std::uint8_t* at)
{
    const std::uint32_t bits = ReadU32(at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double ReadF64(const std::uint8_t* at)
{
    const std::uint64_t bits = static_cast<std::uint64_t>(ReadU32(at)) | static_cast<std::uint64_t>(ReadU32(at + 4)) << 32;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string MagicOf(ByteView bytes)
{
    if (bytes.size < 4)
        return "";
    return std::string(reinterpret_cast<const char*>(bytes.data), 4);
}

ByteView SliceOf(ByteView whole, std::uint64_t offset, std::uint64_t length, const std::string& file,
                 const std::string& what)
{
    // The first test keeps the subtraction from wrapping, and offset + length is never formed. Of
    // 100 bytes, offset 90 with length 20 fails as 20 > 10; offset 100 with length 0 gives an
    // empty view.
    if (offset > whole.size || length > whole.size - offset)
        throw gltf::LoadError(file, what + " of " + std::to_string(length) + " bytes at offset " +
                                        std::to_string(offset) + " runs past the " + std::to_string(whole.size) +
                                        " bytes there are");
    return ByteView(whole.data + offset, static_cast<size_t>(length));
}

} // namespace tiles
