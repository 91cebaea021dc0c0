// A model read from fuzz input bytes by the viewer's own loader: the bytes
// become a file in a folder of this process's own, which also holds the few
// files the seeds name, and gltf::LoadModel reads it as the viewer reads its
// input (glTF 1.0 or 2.0, .gltf or binary). External URIs resolve inside that
// folder, so that no input reaches the machine's files while the loader's
// file reading is still searched.
#pragma once

#include "gltf/Model.h"

#include <cstdint>
#include <vector>

namespace vexafuzz {

// Makes the folder (removed at exit); call once, before any LoadModelBytes.
void MakeModelFolder();

// The checked model, or a gltf::LoadError.
gltf::Model LoadModelBytes(const std::vector<std::uint8_t>& bytes);

} // namespace vexafuzz
