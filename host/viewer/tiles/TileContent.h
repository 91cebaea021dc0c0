// What the four tile formats hold once read: batched models (.b3dm),
// instanced models (.i3dm), point clouds (.pnts) and composites (.cmpt).
// Every length, offset and count has been checked against the bytes present;
// the embedded glTF is still bytes, for the glTF loader to read.
#pragma once

#include "BinaryTables.h"
#include "TileBytes.h"

#include "gltf/Model.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tiles {

using Vec3 = std::array<double, 3>;

// The header of a batched model as written: the current layout, or one of
// the two shorter layouts of early files; or none at all: a tile of 3D
// Tiles 1.1 whose content is a glTF file (binary or JSON), read as a batched
// model without features.
enum class BatchedLayout { Current, Legacy20, Legacy24, GltfContent };

struct BatchedModel {
    BatchedLayout layout = BatchedLayout::Current;
    size_t batchLength = 0;
    std::optional<Vec3> rtcCenter;
    BatchTable batchTable;
    Bytes glb;
};

struct InstancedModel {
    size_t count = 0;
    // One placement per instance, in the tile's frame (RTC_CENTER not included).
    std::vector<gltf::Matrix> transforms;
    std::vector<std::uint32_t> batchIds; // empty: the instance number is its feature
    std::optional<Vec3> rtcCenter;
    BatchTable batchTable;
    bool embedded = true; // gltfFormat 1; 0: `uri` names the glTF
    Bytes glb;
    std::string uri;
    // How orientation and position were given, for listings.
    std::vector<std::string> properties;
};

struct PointCloud {
    size_t count = 0;
    std::vector<float> positions;   // x, y, z per point, quantization undone (RTC_CENTER not included)
    std::vector<std::uint8_t> rgba; // 4 per point; empty when uncoloured or constant
    std::optional<std::array<std::uint8_t, 4>> constantRgba;
    std::vector<float> normals;     // x, y, z per point, or empty
    std::vector<std::uint32_t> batchIds; // per point, or empty
    size_t batchLength = 0;         // features of the batch table
    std::optional<Vec3> rtcCenter;
    BatchTable batchTable;
    std::vector<std::string> properties; // the feature-table properties read, for listings
};

struct TileContent {
    std::string file;  // names the tile in messages (the composite's name and "#n" for inner tiles)
    std::string magic; // "b3dm", "i3dm", "pnts" or "cmpt"
    std::optional<BatchedModel> batched;
    std::optional<InstancedModel> instanced;
    std::optional<PointCloud> points;
    std::vector<TileContent> inner; // of a composite
};

// The tile's format from its magic; throws LoadError for anything else.
// Gzip-compressed bytes are inflated first (ReadTileBytes does that).
// What the tile's tables parse and decode to is charged to `budget`, when
// given, before it is built.
TileContent ReadTile(ByteView bytes, const std::string& file, gltf::ReadBudget* budget = nullptr);
// As ReadTile, and a glTF file (binary or JSON) is a tile too, as tilesets
// of 3D Tiles 1.1 have them (magic "glTF", a batched model without features).
TileContent ReadTileOrGltf(ByteView bytes, const std::string& file, gltf::ReadBudget* budget = nullptr);

BatchedModel ReadBatchedModel(ByteView bytes, const std::string& file, gltf::ReadBudget* budget = nullptr);
InstancedModel ReadInstancedModel(ByteView bytes, const std::string& file, gltf::ReadBudget* budget = nullptr);
PointCloud ReadPointCloud(ByteView bytes, const std::string& file, gltf::ReadBudget* budget = nullptr);
// Inner tiles, composites within composites read in turn (to a bounded depth).
std::vector<TileContent> ReadComposite(ByteView bytes, const std::string& file, int depth = 0,
                                       gltf::ReadBudget* budget = nullptr);

// True for the magics above.
bool IsTileMagic(const std::string& magic);

} // namespace tiles
