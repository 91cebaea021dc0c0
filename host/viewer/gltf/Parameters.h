// What a technique's uniform receives: for a plain parameter, the
// material's value or the parameter's default; for a semantic, which
// quantity of glTF 1.0's uniform semantics it names.
#pragma once

#include "Model.h"

#include <string>

namespace gltf {

// Null when neither the material nor the technique gives a value.
const Json* ParameterValue(const Material& material, const TechniqueParameter& parameter);

// glTF 1.0's uniform semantics. "Model" is the world transform of the node
// the uniform belongs to (the drawn node, or the parameter's own "node").
enum class UniformSemantic {
    None,  // no semantic: a plain value
    Local, // the node's own transform, relative to its parent
    Model,
    View,
    Projection,
    ModelView,
    ModelViewProjection,
    ModelInverse,
    ViewInverse,
    ProjectionInverse,
    ModelViewInverse,
    ModelViewProjectionInverse,
    ModelInverseTranspose,
    ModelViewInverseTranspose,
    Viewport,    // x, y, width, height of the viewport in pixels
    JointMatrix, // the joint matrices of a skinned node
    Other,       // a semantic glTF 1.0 does not define
};

// By name, without regard to case; "CESIUM_RTC_MODELVIEW" is the model-view
// (the centre is part of the placement).
UniformSemantic UniformSemanticOf(const std::string& name);

// A matrix that depends on the drawn (or bound) node.
bool DependsOnModel(UniformSemantic semantic);
// A matrix of the semantics above, Viewport and JointMatrix excluded.
bool IsMatrixSemantic(UniformSemantic semantic);

} // namespace gltf
