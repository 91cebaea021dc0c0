// Point clouds whose properties are a Draco bitstream
// (3DTILES_draco_point_compression): the feature table's extension names the
// bitstream's bytes in its binary body and, for each compressed semantic
// (POSITION, RGB, NORMAL, BATCH_ID, ...), the Draco attribute that holds it;
// the batch table's extension does the same for per-point properties. Those
// properties are taken from the decoded attributes, not from the tables' bodies.
#pragma once

#include "BinaryTables.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tiles {

// A property decoded from the bitstream: `components` values per point.
struct DecodedProperty {
    size_t components = 0;
    bool integral = false; // stored as integers
    std::vector<double> values;
};

struct DracoPointProperties {
    std::map<std::string, DecodedProperty> features; // feature-table semantics
    std::vector<BatchProperty> batch;                 // batch-table properties, one value per point
};

// The decoded properties when the feature table has the extension, else
// nullopt. `batchJson` is the batch table's JSON part.
// Throws LoadError naming `file` when the bitstream does not decode, holds
// another number of points than `count`, or lacks a named attribute. What
// the bitstream states it decodes to (DracoStreamSize.h) and each property
// taken from it are charged to `budget`, when given, before they are made.
std::optional<DracoPointProperties> DecodeDracoPoints(const FeatureTable& features, ByteView featureBody,
                                                      ByteView batchJson, size_t count, const std::string& file,
                                                      gltf::ReadBudget* budget = nullptr);

// The name of the extension, as both tables write it.
constexpr const char* kDracoPointExtension = "3DTILES_draco_point_compression";

} // namespace tiles
