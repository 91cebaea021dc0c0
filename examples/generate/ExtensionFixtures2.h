// glTF 2.0 fixtures of the mesh and material extensions the viewer reads:
// hardware instances, quantized attributes and material variants.
#pragma once

#include <filesystem>

namespace examples {

// A row of four red squares drawn by one node's EXT_mesh_gpu_instancing
// instances (turned, scaled, inside the node's own scale), and a blue square
// of the same mesh on a node without instances below them.
void WriteGpuInstancing2(const std::filesystem::path& path);

// One lit, textured, normal-mapped square twice: on the left in floats, on
// the right with every attribute quantized (KHR_mesh_quantization).
void WriteQuantizedQuads2(const std::filesystem::path& path);

// A square whose material KHR_materials_variants swaps: red by default,
// green in the variant "green", blue in "blue".
void WriteMaterialVariants2(const std::filesystem::path& path);

} // namespace examples
