// Tiles of the 3D Tiles 1.0 era often carry normals oct-encoded: two
// components per vertex (a point on the octahedron folded flat), which the
// technique declares as FLOAT_VEC2 and its own vertex shader turns back
// into a direction. Such a NORMAL reaches the shader as it is stored.
#pragma once

#include "Model.h"

namespace gltf {

// True when `technique` reads its NORMAL attribute as two components.
bool DecodesOctNormals(const Technique& technique);

// The technique the primitive's material names, if it has one.
const Technique* TechniqueOf(const Model& model, const Primitive& primitive);

} // namespace gltf
