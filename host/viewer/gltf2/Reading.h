// Reading a glTF 2.0 file (.gltf or .glb) with tinygltf. Its file access
// goes through the viewer's own resolver, so that a model reaches only files
// in its own folder, and its images are kept as the file's encoded bytes for
// the engine's codecs to decode.
#pragma once

#include "gltf/Model.h"
#include "gltf/Resources.h"

#include <tiny_gltf.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gltf2 {

// Throws gltf::LoadError with one line naming `path`. `json`: the file's
// JSON already read, when it was.
tinygltf::Model ReadDocument(const std::string& path, const std::string& folder,
                             const std::vector<std::uint8_t>& bytes, gltf::ReadBudget* budget,
                             const gltf::Json* json = nullptr);

} // namespace gltf2
