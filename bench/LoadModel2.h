// The glTF 2.0 model of the loading benchmark: the same 1,000 wavy patches
// of 500 triangles as the 1.0 model (LoadModel.h), with metallic-roughness
// materials, in one external buffer.
#pragma once

#include <string>

namespace vexabench {

// Writes FOLDER/load-model-2.gltf with its buffer beside it; the .gltf path.
std::string WriteLoadModel2(const std::string& folder);

} // namespace vexabench
