/*
 * Follows the lengths stated in a binary glTF held in memory and throws when one reaches past the
 * bytes that should hold it. The container's own length is checked against the buffer first and
 * then serves as the limit for the JSON chunk and for the chunk after it.
 */
#include "ContainerChunks.h"

#include "gltf/LoadError.h"

namespace gltf2 {

namespace {

constexpr std::uint64_t kHeaderSize = 12;
constexpr std::uint64_t kChunkHeaderSize = 8;

std::uint32_t Uint32At(const std::vector<std::uint8_t>& bytes, std::uint64_t at)
{
    // Little-endian: the bytes 1, 2, 0, 0 give 513. The caller must know that four bytes are
    // there.
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

// The end of the chunk that starts at `at`, checked to lie within `end`.
std::uint64_t ChunkEnd(const std::string& path, const std::vector<std::uint8_t>& bytes, std::uint64_t at,
                       std::uint64_t end, const char* kind)
{
    if (at + kChunkHeaderSize > end)
        throw gltf::LoadError(path, "binary glTF chunk header at offset " + std::to_string(at) +
                                        " runs past the container's " + std::to_string(end) + " bytes");
    const std::uint64_t length = Uint32At(bytes, at);
    // In 64 bits this sum cannot wrap, even for a length near the 32-bit limit.
    const std::uint64_t chunkEnd = at + kChunkHeaderSize + length;
    if (chunkEnd > end)
        throw gltf::LoadError(path, std::string("binary glTF ") + kind + " chunk of " + std::to_string(length) +
                                        " bytes at offset " + std::to_string(at) + " runs past the container's " +
                                        std::to_string(end) + " bytes (with its 8-byte header it ends at " +
                                        std::to_string(chunkEnd) + ")");
    return chunkEnd;
}

} // namespace

void CheckContainerChunks(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < kHeaderSize)
        return; // tinygltf refuses a cut header itself
    const std::uint64_t length = Uint32At(bytes, 8);
    if (length > bytes.size())
        throw gltf::LoadError(path, "binary glTF says " + std::to_string(length) + " bytes but there are " +
                                        std::to_string(bytes.size()));
    const std::uint64_t jsonEnd = ChunkEnd(path, bytes, kHeaderSize, length, "JSON");
    // A JSON chunk of 100 bytes ends at 12 + 8 + 100 = 120; in a container of 120 bytes no second
    // chunk is looked for.
    if (jsonEnd < length)
        ChunkEnd(path, bytes, jsonEnd, length, "BIN");
}

} // namespace gltf2
