// The model of the loading benchmark: a glTF 1.0 file of 1,000 nodes with a
// mesh of 500 triangles each (500,000 triangles), positions, normals and
// 16-bit indices in one external buffer, ten plain materials.
#pragma once

#include <string>

namespace vexabench {

constexpr int kLoadNodes = 1000;
constexpr int kTrianglesPerNode = 500;

// Writes FOLDER/load-model.gltf with its buffer beside it; the .gltf path.
std::string WriteLoadModel(const std::string& folder);

} // namespace vexabench
