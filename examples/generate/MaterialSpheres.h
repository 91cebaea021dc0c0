// Fixtures of the glTF 2.0 material extensions: rows of spheres, one
// material each, the extension's factor rising from left to right and a
// textured sphere last, seen straight on by an orthographic camera.
#pragma once

#include <filesystem>

namespace examples {

// fixtures/gltf2-<extension>.glb for each extension, and
// gltf2-gloss-workflow-twins.glb: specular-glossiness spheres and
// their metallic-roughness equals in the same places, on layers of their own.
void WriteMaterialSpheres(const std::filesystem::path& folder);

} // namespace examples
