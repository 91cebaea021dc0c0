// Fixtures of geometry beyond plain float triangles: quantized attributes and
// line primitives, each a small .gltf with its data in data URIs.
#pragma once

#include <filesystem>

namespace examples {

// quantized-box.gltf and float-box.gltf: one box, once with positions and
//   normals quantized (WEB3D_quantized_attributes), once as floats.
// lines.gltf: LINES, LINE_LOOP and LINE_STRIP primitives in three colours.
void WriteGeometryFixtures(const std::filesystem::path& folder);

} // namespace examples
