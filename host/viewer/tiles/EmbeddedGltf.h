// The glTF 1.0 inside a tile (or named by an instanced model's URI), read by
// the viewer's glTF loader from bytes, so that tile content takes the same
// road as a .gltf or .glb file.
#pragma once

#include "TileBytes.h"

#include "gltf/Model.h"
#include "gltf/Resources.h"

#include <string>

namespace tiles {

// A binary glTF container or a JSON document. `name` names it in messages;
// `folder` is where its relative URIs lead; the files they name are charged
// to `budget` when one is given. Throws LoadError.
gltf::Model LoadGltfBytes(const Bytes& bytes, const std::string& name, const std::string& folder,
                          gltf::ReadBudget* budget = nullptr);

} // namespace tiles
