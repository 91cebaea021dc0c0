// Nodes drawn as hardware instances (gltf::Node::instances) get meshes,
// materials and techniques of their own, whose vertex shaders place each
// vertex by its instance's transform; the same mesh shown by a node without
// instances keeps the file's. Runs once on a loaded model, before it is built.
#pragma once

#include "gltf/Model.h"

namespace prepare {

// Throws LoadError naming the model when an instanced technique has no
// position attribute to place.
void PrepareInstancedNodes(gltf::Model& model);

} // namespace prepare
