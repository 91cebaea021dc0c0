// tinygltf's generic values (extensions, extras) as JSON, for the parts of a
// 2.0 file that tinygltf does not parse into structures of its own.
#pragma once

#include "gltf/Model.h"

#include <tiny_gltf.h>

namespace gltf2 {

gltf::Json ToJson(const tinygltf::Value& value);

// The extension's object, or null when the map lacks it.
gltf::Json Extension(const tinygltf::ExtensionMap& extensions, const char* name);

} // namespace gltf2
