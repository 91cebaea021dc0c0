// Small models that each show one thing real glTF 1.0 files rely on, for
// the viewer's tests: a light bound to a node, every uniform semantic, a
// skinned strip and an animated node.
#pragma once

#include <filesystem>

namespace examples {

// Writes the fixtures into `folder` (each a .gltf with its data in data URIs).
void WriteFixtures(const std::filesystem::path& folder);

} // namespace examples
