// glTF 2.0 nodes, scenes and cameras as the 1.0 model's: nodes keep their
// names as ids where those are unique (layers and `--camera NODE` use them),
// else "node<N>"; a node's mesh is the 1.0 mesh for its morph weights.
#pragma once

#include "gltf/Model.h"

#include <tiny_gltf.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace gltf2 {

// The 1.0 mesh id for a 2.0 mesh index shown with these weights (empty:
// the mesh's own) by a node whose skin has `jointCount` joints (0: none).
using MeshForNode =
    std::function<std::string(int mesh, const std::vector<double>& weights, size_t jointCount)>;

// `weights`: node index -> morph weights that replace the node's own (the
// animated ones at the moment shown).
void ConvertScene(const tinygltf::Model& document, gltf::Model& model, const MeshForNode& meshFor,
                  const std::map<int, std::vector<double>>& weights);

// The ids ConvertScene gives the document's nodes, in index order.
std::vector<std::string> NodeIds(const tinygltf::Model& document);

} // namespace gltf2
