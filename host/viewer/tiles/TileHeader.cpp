/*
 * Checks the header at the start of a tile and cuts the bytes after it into tables and body.
 * CheckTileHeader narrows the view to the tile's own byteLength, and SplitTables slices within the
 * view it is given, so bytes after the tile stay out of its tables and body. Both return windows
 * onto the caller's bytes, which must outlive them.
 */
#include "TileHeader.h"

namespace tiles {

namespace {

constexpr std::uint32_t kVersion = 1;

} // namespace

ByteView CheckTileHeader(ByteView bytes, const char* magic, size_t headerSize, const std::string& file)
{
    // Comes before the reads of version and byteLength, which reach up to byte 12; headerSize must
    // therefore be at least 12.
    if (bytes.size < headerSize)
        throw gltf::LoadError(file, std::string(magic) + " header is cut short (" + std::to_string(bytes.size) +
                                        " of " + std::to_string(headerSize) + " bytes)");
    // Has an error kind of its own, so a caller can tell another format from a damaged tile.
    if (MagicOf(bytes) != magic)
        throw gltf::LoadError(file, "does not start with the magic \"" + std::string(magic) + "\"",
                              gltf::LoadErrorKind::NotGltf);
    const std::uint32_t version = ReadU32(bytes.data + 4);
    if (version != kVersion)
        throw gltf::LoadError(file, std::string(magic) + " version " + std::to_string(version) + " is not 1");
    const std::uint32_t byteLength = ReadU32(bytes.data + 8);
    if (byteLength > bytes.size)
        throw gltf::LoadError(file, std::string(magic) + " byteLength " + std::to_string(byteLength) +
                                        " is more than the " + std::to_string(bytes.size) + " bytes there are");
    if (byteLength < headerSize)
        throw gltf::LoadError(file, std::string(magic) + " byteLength " + std::to_string(byteLength) +
                                        " is less than its header");
    return ByteView(bytes.data, byteLength);
}

TableParts SplitTables(ByteView tile, size_t offset, std::uint32_t featureJson, std::uint32_t featureBody,
                       std::uint32_t batchJson, std::uint32_t batchBody, const std::string& file)
{
    TableParts parts;
    // 64 bits wide, so that adding four 32-bit lengths cannot wrap past the checks in SliceOf.
    // From offset 28, lengths of 100, 0, 60 and 12 put the rest at 200.
    std::uint64_t at = offset;
    parts.featureJson = SliceOf(tile, at, featureJson, file, "feature table JSON");
    at += featureJson;
    parts.featureBody = SliceOf(tile, at, featureBody, file, "feature table binary body");
    at += featureBody;
    parts.batchJson = SliceOf(tile, at, batchJson, file, "batch table JSON");
    at += batchJson;
    parts.batchBody = SliceOf(tile, at, batchBody, file, "batch table binary body");
    at += batchBody;
    // The slice before has shown that `at` is within the tile, so the subtraction cannot go below
    // zero; the rest may be empty.
    parts.rest = SliceOf(tile, at, tile.size - at, file, "tile body");
    return parts;
}

std::optional<std::array<double, 3>> RtcCenterOf(const FeatureTable& table)
{
    const auto centre = table.Global("RTC_CENTER", 3, ComponentType::Float);
    if (!centre)
        return std::nullopt;
    return std::array<double, 3>{(*centre)[0], (*centre)[1], (*centre)[2]};
}

} // namespace tiles
