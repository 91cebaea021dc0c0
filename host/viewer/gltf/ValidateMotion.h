// The cross references of what moves a scene, checked before anything is
// built: skins and their joints, animation channels and their accessors, and
// technique parameters bound to nodes.
#pragma once

#include "Model.h"

namespace gltf {

// Throws LoadError naming the first broken reference.
void ValidateMotion(const Model& model);

} // namespace gltf
