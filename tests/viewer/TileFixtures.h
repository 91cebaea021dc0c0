// Tiles made or changed by the tests themselves: a batched tile around any
// glTF bytes, and an existing tile with its feature table changed, every
// length in its header kept right; a tileset of a row of tiles.
#pragma once

#include "TestFiles.h"

#include "tiles/TileBytes.h"

#include <fstream>
#include <functional>
#include <iterator>

namespace viewertest {

inline tiles::Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return tiles::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Put32(tiles::Bytes& bytes, size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::uint32_t Get32(const tiles::Bytes& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

// A batched model of the current layout around `glb`, with no features.
inline tiles::Bytes BatchedAround(const tiles::Bytes& glb)
{
    std::string features = R"({"BATCH_LENGTH":0})";
    while ((28 + features.size()) % 8 != 0)
        features += ' ';
    tiles::Bytes tile(28, 0);
    tile.reserve(28 + features.size() + glb.size());
    std::copy_n("b3dm", 4, tile.begin());
    Put32(tile, 4, 1);
    Put32(tile, 12, static_cast<std::uint32_t>(features.size()));
    tile.insert(tile.end(), features.begin(), features.end());
    tile.insert(tile.end(), glb.begin(), glb.end());
    Put32(tile, 8, static_cast<std::uint32_t>(tile.size()));
    return tile;
}

// `tile` (of the current layout, its feature table at `at`) with `json`
// applied to the table's JSON and `body` to its binary body.
inline tiles::Bytes WithFeatureTable(const tiles::Bytes& tile, size_t at, const std::function<void(Json&)>& json,
                                     const std::function<void(tiles::Bytes&)>& body = {})
{
    const std::uint32_t jsonLength = Get32(tile, 12), bodyLength = Get32(tile, 16);
    const auto start = tile.begin() + static_cast<long>(at);
    Json table = Json::parse(start, start + jsonLength);
    json(table);
    std::string text = table.dump();
    while (text.size() % 8 != 0)
        text += ' ';
    tiles::Bytes binary(start + jsonLength, start + jsonLength + bodyLength);
    if (body)
        body(binary);
    binary.resize((binary.size() + 7) / 8 * 8, 0);
    tiles::Bytes out(tile.begin(), start);
    out.insert(out.end(), text.begin(), text.end());
    out.insert(out.end(), binary.begin(), binary.end());
    out.insert(out.end(), start + jsonLength + bodyLength, tile.end());
    Put32(out, 12, static_cast<std::uint32_t>(text.size()));
    Put32(out, 16, static_cast<std::uint32_t>(binary.size()));
    Put32(out, 8, static_cast<std::uint32_t>(out.size()));
    return out;
}

// `tile` (its feature table at `at`) with the batch table `json` and
// `body` in place of its own.
inline tiles::Bytes WithBatchTable(const tiles::Bytes& tile, size_t at, const Json& json, tiles::Bytes body)
{
    const size_t batchAt = at + Get32(tile, 12) + Get32(tile, 16);
    const size_t restAt = batchAt + Get32(tile, 20) + Get32(tile, 24);
    std::string text = json.dump();
    while ((batchAt + text.size()) % 8 != 0)
        text += ' ';
    body.resize((body.size() + 7) / 8 * 8, 0);
    tiles::Bytes out(tile.begin(), tile.begin() + long(batchAt));
    out.insert(out.end(), text.begin(), text.end());
    out.insert(out.end(), body.begin(), body.end());
    out.insert(out.end(), tile.begin() + long(restAt), tile.end());
    Put32(out, 20, static_cast<std::uint32_t>(text.size()));
    Put32(out, 24, static_cast<std::uint32_t>(body.size()));
    Put32(out, 8, static_cast<std::uint32_t>(out.size()));
    return out;
}

inline tiles::Bytes WithFeatureJson(const tiles::Bytes& tile, size_t at, const std::function<void(Json&)>& change)
{
    return WithFeatureTable(tile, at, change);
}

// A tileset of a root without content and its children, side by side
// along X; each child a box of 16 x 16 x 10 m around its content.
inline Json RowOfTiles(const std::vector<std::string>& contents, double spacing)
{
    Json children = Json::array();
    for (size_t i = 0; i < contents.size(); ++i) {
        const double x = (double(i) - double(contents.size() - 1) / 2) * spacing;
        children.push_back({{"boundingVolume", {{"box", {0, 0, 5, 8, 0, 0, 0, 8, 0, 0, 0, 5}}}},
                            {"transform", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1}},
                            {"geometricError", 0},
                            {"content", {{"uri", contents[i]}}}});
    }
    const double half = 8 + spacing * double(contents.size() - 1) / 2;
    return {{"asset", {{"version", "1.0"}}},
            {"geometricError", 100},
            {"root", {{"boundingVolume", {{"box", {0, 0, 5, half, 0, 0, 0, 8, 0, 0, 0, 5}}}},
                      {"geometricError", 100},
                      {"refine", "REPLACE"},
                      {"children", children}}}};
}

} // namespace viewertest
