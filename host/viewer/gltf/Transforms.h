// Column-major 4 x 4 matrices as glTF writes them, and the conversion to the
// host's row-major AcGe layout.
#pragma once

#include "Model.h"

#include <array>

namespace gltf {

Matrix Multiply(const Matrix& left, const Matrix& right);
Matrix ComposeTrs(const std::array<double, 3>& t, const std::array<double, 4>& q, const std::array<double, 3>& s);
Matrix Translation(double x, double y, double z);
std::array<double, 3> TransformPoint(const Matrix& m, const std::array<double, 3>& p);

} // namespace gltf
