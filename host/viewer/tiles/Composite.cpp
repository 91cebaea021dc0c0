// Composite (.cmpt): inner tiles one after the other, each with its own
// header; composites may hold composites.
#include "TileContent.h"
#include "TileHeader.h"

#include <cctype>

namespace tiles {

namespace {

// The twelve bytes that start every tile plus tilesLength, which sits at byte 12.
constexpr size_t kHeader = 16;
constexpr size_t kInnerHeader = 12; // magic, version, byteLength
// The outermost composite has depth 0, so depths 0 to 15 are read and depth 16 throws. This bounds
// the recursion of ReadComposite.
constexpr int kMaxDepth = 16;

// A tile of 3D Tiles 1.1 may be a glTF file itself: a binary container,
// or a JSON document (its first character after white space a brace).
bool IsGltfContent(ByteView bytes)
{
    if (MagicOf(bytes) == "glTF")
        return true;
    // An empty or all-blank input runs to the end here and is no glTF, so ReadTileOrGltf hands it
    // to ReadTile, which rejects it.
    size_t at = 0;
    while (at < bytes.size && std::isspace(bytes.data[at]))
        ++at;
    return at < bytes.size && bytes.data[at] == '{';
}

BatchedModel GltfContent(ByteView bytes)
{
    BatchedModel model;
    model.layout = BatchedLayout::GltfContent;
    model.glb = bytes.Copy();
    return model;
}

} // namespace

bool IsTileMagic(const std::string& magic)
{
    return magic == "b3dm" || magic == "i3dm" || magic == "pnts" || magic == "cmpt";
}

std::vector<TileContent> ReadComposite(ByteView bytes, const std::string& file, int depth, gltf::ReadBudget* budget)
{
    if (depth >= kMaxDepth)
        throw gltf::LoadError(file, "composites nested deeper than " + std::to_string(kMaxDepth));
    const ByteView tile = CheckTileHeader(bytes, "cmpt", kHeader, file);
    const std::uint32_t tilesLength = ReadU32(tile.data + 12);
    // Every inner tile needs at least its 12-byte header, so a composite of 100 bytes has room for
    // (100 - 16) / 12 = 7. Dividing, rather than multiplying tilesLength, cannot overflow, and an
    // absurd count fails before the loop starts.
    if (tilesLength > (tile.size - kHeader) / kInnerHeader)
        throw gltf::LoadError(file, "tilesLength " + std::to_string(tilesLength) + " inner tiles cannot fit the " +
                                        std::to_string(tile.size) + " bytes of the composite");
    std::vector<TileContent> inner;
    size_t at = kHeader;
    for (std::uint32_t i = 0; i < tilesLength; ++i) {
        const std::string name = file + "#" + std::to_string(i);
        // Two slices from the same offset: the header first, so that byteLength is read within
        // bounds, then the whole tile, whose length counts its own header.
        const ByteView header = SliceOf(tile, at, kInnerHeader, file, "inner tile " + std::to_string(i) + " header");
        const std::uint32_t length = ReadU32(header.data + 8);
        const ByteView bytesOfTile = SliceOf(tile, at, length, file, "inner tile " + std::to_string(i));
        const std::string magic = MagicOf(bytesOfTile);
        if (magic == "cmpt") {
            TileContent nested;
            nested.file = name;
            nested.magic = magic;
            // Recurses directly instead of through ReadTile, which starts again at depth 0 and
            // would defeat the kMaxDepth limit.
            nested.inner = ReadComposite(bytesOfTile, name, depth + 1, budget);
            inner.push_back(std::move(nested));
        } else {
            inner.push_back(ReadTile(bytesOfTile, name, budget));
        }
        at += length;
    }
    return inner;
}

// Fills the one member of TileContent that matches the magic and leaves the others as they were
// constructed; an unknown magic throws. A composite read here counts as outermost.
TileContent ReadTile(ByteView bytes, const std::string& file, gltf::ReadBudget* budget)
{
    TileContent content;
    content.file = file;
    content.magic = MagicOf(bytes);
    if (content.magic == "b3dm")
        content.batched = ReadBatchedModel(bytes, file, budget);
    else if (content.magic == "i3dm")
        content.instanced = ReadInstancedModel(bytes, file, budget);
    else if (content.magic == "pnts")
        content.points = ReadPointCloud(bytes, file, budget);
    else if (content.magic == "cmpt")
        content.inner = ReadComposite(bytes, file, 0, budget);
    else
        throw gltf::LoadError(file, "is not a tile: its first bytes are not b3dm, i3dm, pnts or cmpt");
    return content;
}

TileContent ReadTileOrGltf(ByteView bytes, const std::string& file, gltf::ReadBudget* budget)
{
    // Asked first because ReadTile throws for the magic "glTF" and for JSON text.
    if (!IsGltfContent(bytes))
        return ReadTile(bytes, file, budget);
    TileContent content;
    content.file = file;
    content.magic = "glTF";
    content.batched = GltfContent(bytes);
    return content;
}

} // namespace tiles
