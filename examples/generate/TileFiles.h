// 3D Tiles containers as the examples write them: batched models, instanced
// models, point clouds and composites, with their feature and batch tables,
// and gzip compression for tiles stored compressed.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace examples {

using Bytes = std::vector<std::uint8_t>;
using TileJson = nlohmann::ordered_json;

// A feature or batch table: JSON and a binary body that values are appended to.
struct Table {
    TileJson json = TileJson::object();
    Bytes body;

    // Appends raw values (aligned to their size) and records {"byteOffset": n}
    // under `name`, with `extra` fields (componentType, type) merged in.
    void AddBinary(const std::string& name, const void* data, size_t size, size_t alignment,
                   const TileJson& extra = TileJson::object());
};

enum class B3dmHeader { Current, Legacy20, Legacy24 };

Bytes B3dm(const Table& features, const Table& batch, const Bytes& glb, B3dmHeader header = B3dmHeader::Current,
           std::uint32_t legacyBatchLength = 0);
// `gltfFormat` 1: `payload` is the binary glTF; 0: it is the glTF's URI.
Bytes I3dm(const Table& features, const Table& batch, const Bytes& payload, std::uint32_t gltfFormat);
Bytes Pnts(const Table& features, const Table& batch);
Bytes Cmpt(const std::vector<Bytes>& tiles);

// gzip with a zero time stamp, so that the output is the same on every run.
Bytes Gzip(const Bytes& bytes);

// Octahedron encoding of a unit vector into two components of [0, range].
std::array<std::uint32_t, 2> OctEncode(float x, float y, float z, std::uint32_t range);

} // namespace examples
