// What the examples' lit techniques share: GL enumerations of the glTF 1.0
// technique model, and the parameters and uniforms of a technique lit from
// a fixed direction in view space.
#pragma once

#include "Document.h"

namespace examples {

constexpr int kVertexShader = 35633, kFragmentShader = 35632;
constexpr int kVec3 = 35665, kVec4 = 35666, kFloatType = 5126, kMat3 = 35675, kMat4 = 35676;
constexpr int kDepthTest = 2929, kCullFace = 2884;
constexpr int kTriangles = 4;

Json Param(int type, const char* semantic);
Json LitParameters();
Json LitUniforms();

} // namespace examples
