// What a technique's uniform receives for one material: the material's own
// value when it has one, else the parameter's default.
#pragma once

#include "Model.h"

namespace gltf {

// Null when neither the material nor the technique gives a value.
const Json* ParameterValue(const Material& material, const TechniqueParameter& parameter);

} // namespace gltf
