// The glTF 2.0 extensions the viewer knows. A file that requires any other
// is refused with one line; one it merely uses is shown without it and
// named once among the unsupported content.
#pragma once

#include "gltf/Model.h"

#include <tiny_gltf.h>

namespace gltf2 {

void CheckExtensions(const tinygltf::Model& document, gltf::Model& model);

// True for an extension the viewer applies.
bool IsKnownExtension(const std::string& name);

} // namespace gltf2
