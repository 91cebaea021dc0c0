// Fixtures of materials described by KHR_materials_common instead of a
// technique, and of a technique with a state written the way a widely used
// converter writes it: each a small .gltf with its data in data URIs, for
// the viewer's tests.
#pragma once

#include <filesystem>

namespace examples {

// common-techniques.gltf: CONSTANT, LAMBERT, PHONG and BLINN side by side,
//   with textures, an ambient light and no placed light (a head light).
// common-lights.gltf: a white floor seen from above by an orthographic
//   camera, lit by an ambient, a directional, a point and a spot light, each
//   placed by its node.
// common-transparent.gltf: a transparent double-sided quad before an
//   opaque one.
// bare-depth-mask.gltf: a technique whose depthMask is a bare boolean.
void WriteMaterialFixtures(const std::filesystem::path& folder);

} // namespace examples
