// Loading a glTF 2.0 file into the viewer's model: read with tinygltf,
// converted (Convert.h) and checked like a 1.0 model.
#pragma once

#include "gltf/Loader.h"
#include "gltf/Resources.h"

#include <optional>

namespace gltf2 {

// `bytes`: the whole file. Throws LoadError with one line naming the file.
// Files the model names are charged to `budget` when one is given; morph
// weights are those of `moment` (seconds into the animations) when given.
// `document`: the file's JSON as the loader already read it, when it did;
// `variant`: the material variant shown (empty: none).
gltf::Model LoadModel2(const std::string& path, const std::string& folder, const std::vector<std::uint8_t>& bytes,
                       const gltf::Progress& progress, gltf::ReadBudget* budget, std::optional<double> moment,
                       const gltf::Json* document = nullptr, const std::string& variant = "");

} // namespace gltf2
