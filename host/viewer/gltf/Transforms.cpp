#include "Transforms.h"

namespace gltf {

// Element (row, column) of a column-major matrix.
static double& At(Matrix& m, int row, int column)
{
    return m[static_cast<size_t>(column * 4 + row)];
}
static double At(const Matrix& m, int row, int column)
{
    return m[static_cast<size_t>(column * 4 + row)];
}

Matrix Multiply(const Matrix& left, const Matrix& right)
{
    Matrix out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += At(left, r, k) * At(right, k, c);
            At(out, r, c) = sum;
        }
    return out;
}

Matrix ComposeTrs(const std::array<double, 3>& t, const std::array<double, 4>& q, const std::array<double, 3>& s)
{
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    const double rotation[3][3] = {
        {1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
        {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
        {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)},
    };
    Matrix out = kIdentity;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            At(out, r, c) = rotation[r][c] * s[static_cast<size_t>(c)];
        At(out, r, 3) = t[static_cast<size_t>(r)];
    }
    return out;
}

Matrix Translation(double x, double y, double z)
{
    Matrix out = kIdentity;
    At(out, 0, 3) = x;
    At(out, 1, 3) = y;
    At(out, 2, 3) = z;
    return out;
}

std::array<double, 3> TransformPoint(const Matrix& m, const std::array<double, 3>& p)
{
    std::array<double, 3> out{};
    for (int r = 0; r < 3; ++r)
        out[static_cast<size_t>(r)] = At(m, r, 0) * p[0] + At(m, r, 1) * p[1] + At(m, r, 2) * p[2] + At(m, r, 3);
    return out;
}

} // namespace gltf
