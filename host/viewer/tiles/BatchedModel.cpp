// Batched 3D Model (.b3dm): header, feature table (BATCH_LENGTH,
// RTC_CENTER), batch table, then a binary glTF.
#include "TileContent.h"
#include "TileHeader.h"

namespace tiles {

namespace {

constexpr size_t kHeader = 28, kLegacy20Header = 20, kLegacy24Header = 24;
// Where the current layout has a table length, early files already have the
// glTF's magic or its version; no real table is this long.
constexpr std::uint32_t kLegacyMark = 570425344;

size_t CountOf(double value, const std::string& file, const char* what)
{
    // Written as !(value >= 0) so that NaN fails too. The range is tested before the cast, which
    // is undefined for a double that does not fit; 2.5 becomes 2 in the cast, differs and is
    // refused.
    if (!(value >= 0) || value > 4294967295.0 || value != static_cast<double>(static_cast<std::uint64_t>(value)))
        throw gltf::LoadError(file, std::string(what) + " is not a count");
    return static_cast<size_t>(value);
}

} // namespace

BatchedModel ReadBatchedModel(ByteView bytes, const std::string& file, gltf::ReadBudget* budget)
{
    const ByteView tile = CheckTileHeader(bytes, "b3dm", kLegacy20Header, file);
    BatchedModel model;
    std::uint32_t words[4] = {0, 0, 0, 0};
    // Words beyond the end of a short tile stay 0: a tile of 20 bytes fills only the first two.
    for (size_t i = 0; i < 4 && 12 + 4 * i + 4 <= tile.size; ++i)
        words[i] = ReadU32(tile.data + 12 + 4 * i);
    TableParts parts;
    // Bytes 20 and 24 are where the two early layouts already have their glTF, so a huge number in
    // words[2] or words[3] rules the current layout out. The 24-byte layout is tried next, and the
    // 20-byte one takes what remains.
    if (tile.size >= kHeader && words[2] < kLegacyMark && words[3] < kLegacyMark) {
        parts = SplitTables(tile, kHeader, words[0], words[1], words[2], words[3], file);
        const FeatureTable features(file, parts.featureJson, parts.featureBody, budget);
        const auto length = features.Global("BATCH_LENGTH", 1, ComponentType::UnsignedInt);
        if (!length)
            throw gltf::LoadError(file, "feature table has no BATCH_LENGTH");
        model.batchLength = CountOf((*length)[0], file, "BATCH_LENGTH");
        model.rtcCenter = RtcCenterOf(features);
    } else if (tile.size >= kLegacy24Header && words[2] < kLegacyMark) {
        // [batchTableJsonByteLength, batchTableBinaryByteLength, batchLength]
        model.layout = BatchedLayout::Legacy24;
        model.batchLength = words[2];
        parts = SplitTables(tile, kLegacy24Header, 0, 0, words[0], words[1], file);
    } else {
        // [batchLength, batchTableByteLength]
        model.layout = BatchedLayout::Legacy20;
        model.batchLength = words[0];
        parts = SplitTables(tile, kLegacy20Header, 0, 0, words[1], 0, file);
    }
    // The batch length comes from the file and sizes the batch table below, so it is bounded by
    // the tile first.
    if (model.batchLength > tile.size)
        throw gltf::LoadError(file, "BATCH_LENGTH " + std::to_string(model.batchLength) + " is more than the tile's " +
                                        std::to_string(tile.size) + " bytes could hold");
    model.batchTable = ReadBatchTable(file, parts.batchJson, parts.batchBody, model.batchLength, budget);
    if (parts.rest.size == 0)
        throw gltf::LoadError(file, "has no glTF after its tables");
    // The parts are views into the tile's bytes; the copy lets the model outlive them.
    model.glb = parts.rest.Copy();
    return model;
}

} // namespace tiles
