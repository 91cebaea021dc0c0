#include "Parameters.h"

namespace gltf {

const Json* ParameterValue(const Material& material, const TechniqueParameter& parameter)
{
    if (const Json* own = material.Value(parameter.name))
        return own;
    return parameter.value ? &*parameter.value : nullptr;
}

} // namespace gltf
