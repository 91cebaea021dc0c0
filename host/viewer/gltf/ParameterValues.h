// Whether a technique parameter's value has the shape and numbers its type
// needs: a FLOAT_VEC4 four numbers, a FLOAT_MAT4 sixteen, an INT a number
// within the range of an integer, a BOOL a boolean or a number, each float
// within single precision; with `count`, that many elements back to back.
// Sampler values are checked against the textures elsewhere.
#pragma once

#include "Model.h"

#include <string>

namespace gltf {

// Empty when the value fits the parameter's type (or the type is one the
// check does not know), else what the value must be, e.g. "must be 4 numbers
// within single precision (FLOAT_VEC4)".
std::string ParameterValueProblem(const TechniqueParameter& parameter, const Json& value);

} // namespace gltf
