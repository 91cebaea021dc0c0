// glTF 2.0 skins as the 1.0 model's: joints named by the nodes they are
// ("joint<N>" for node N), the inverse bind matrices (the identity where the
// file gives none), the skeleton root, and JOINTS_0 / WEIGHTS_0 as the
// primitive's JOINT and WEIGHT attributes.
#pragma once

#include "ModelWriter.h"

#include <tiny_gltf.h>

#include <string>
#include <vector>

namespace gltf2 {

// After the nodes are converted: fills model.skins and the nodes' skin,
// skeletons and jointName.
void ConvertSkins(const tinygltf::Model& document, gltf::Model& model, ModelWriter& writer,
                  const std::vector<std::string>& nodeIds);

// The number of joints of the node's skin; 0 for a node without one.
size_t JointCount(const tinygltf::Model& document, const tinygltf::Node& node);

} // namespace gltf2
