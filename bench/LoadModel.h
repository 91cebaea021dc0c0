// The model of the loading benchmark: a glTF 1.0 file of 1,000 nodes with a
// mesh of 500 triangles each (500,000 triangles), positions, normals and
// 16-bit indices in one external buffer, ten plain materials.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexabench {

constexpr int kLoadNodes = 1000;
constexpr int kTrianglesPerNode = 500;

// The wavy patch of node `node` (different for every node, so that no two
// meshes are alike): 25 x 10 quads, 500 triangles, normals straight up.
struct LoadPatch {
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<std::uint32_t> indices;
};
LoadPatch MakeLoadPatch(int node);

// Writes FOLDER/load-model.gltf with its buffer beside it; the .gltf path.
std::string WriteLoadModel(const std::string& folder);

} // namespace vexabench
