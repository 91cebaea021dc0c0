// The header that every tile format starts with (magic, version, byte
// length) and the four table lengths that follow in most of them.
#pragma once

#include "BinaryTables.h"
#include "TileBytes.h"

#include <string>

namespace tiles {

// The tile's own bytes (its byte length, which may be less than what it was
// handed); throws for a wrong magic, a version other than 1 or a length
// that does not fit.
ByteView CheckTileHeader(ByteView bytes, const char* magic, size_t headerSize, const std::string& file);

struct TableParts {
    ByteView featureJson, featureBody, batchJson, batchBody;
    ByteView rest; // what follows the tables (the glTF of b3dm and i3dm)
};

// The four tables laid out one after the other from `offset`, each length
// checked against the tile's bytes.
TableParts SplitTables(ByteView tile, size_t offset, std::uint32_t featureJson, std::uint32_t featureBody,
                       std::uint32_t batchJson, std::uint32_t batchBody, const std::string& file);

// RTC_CENTER of a feature table, when given.
std::optional<std::array<double, 3>> RtcCenterOf(const FeatureTable& table);

} // namespace tiles
