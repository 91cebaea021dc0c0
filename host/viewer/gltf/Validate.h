// Checks a parsed model for everything the builder relies on: references
// that name existing objects, data that lies inside its buffers, indices
// inside their vertex range, a node graph without cycles. The first fault
// becomes a LoadError.
#pragma once

#include "Model.h"

namespace gltf {

void ValidateModel(const Model& model);

} // namespace gltf
