// Column-major 4 x 4 matrices as glTF writes them, and the few operations on
// them and on rotations that placing, animating and skinning a scene need.
#pragma once

#include "Model.h"

#include <array>

namespace gltf {

using Vector3 = std::array<double, 3>;
using Quaternion = std::array<double, 4>; // x, y, z, w

Matrix Multiply(const Matrix& left, const Matrix& right);
Matrix ComposeTrs(const Vector3& t, const Quaternion& q, const Vector3& s);
Matrix Translation(double x, double y, double z);
Vector3 TransformPoint(const Matrix& m, const Vector3& p);

Matrix Transposed(const Matrix& m);
// The inverse, or the identity for a matrix that has none (a zero scale).
Matrix Inverse(const Matrix& m);

// Translation, rotation and scale of an affine matrix without shear (a
// reflection goes into a negative x scale).
void DecomposeTrs(const Matrix& m, Vector3& t, Quaternion& q, Vector3& s);

// Unit-length quaternion; the identity for a zero one.
Quaternion Normalised(const Quaternion& q);
// Spherical interpolation along the shorter arc, of unit-length results.
Quaternion Slerp(const Quaternion& from, const Quaternion& to, double t);

} // namespace gltf
