// EXT_mesh_gpu_instancing: a node that shows its mesh many times, each
// instance placed by its own translation, rotation and scale (accessors of
// one element per instance) inside the node's frame.
#pragma once

#include "gltf/Model.h"

#include <tiny_gltf.h>

#include <string>
#include <vector>

namespace gltf2 {

// Each instance's T * R * S; empty when the node has no such extension.
// Attributes of the wrong type or of unequal counts are a LoadError naming
// `file` and the node (`who`).
std::vector<gltf::Matrix> ReadInstanceTransforms(const tinygltf::Model& document, const tinygltf::Node& node,
                                                 const std::string& file, const std::string& who);

} // namespace gltf2
