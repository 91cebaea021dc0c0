/*
 * Builds, multiplies, inverts and takes apart 4 x 4 matrices stored column by column, and
 * normalises and blends quaternions. At turns a row and a column into the flat index, so most
 * functions here read like the written mathematics; Inverse works on the flat indices directly.
 * ComposeTrs and DecomposeTrs are counterparts, and DecomposeTrs and Slerp pass their rotations
 * through Normalised last. No state is kept between calls, and a matrix without an inverse or a
 * quaternion without a length gives an identity rather than an error.
 */
#include "Transforms.h"

#include <cmath>

namespace gltf {

// Element (row, column) of a column-major matrix.
static double& At(Matrix& m, int row, int column)
{
    // Columns lie one after another, so the translation in column 3 occupies elements 12, 13 and
    // 14.
    return m[static_cast<size_t>(column * 4 + row)];
}
static double At(const Matrix& m, int row, int column)
{
    return m[static_cast<size_t>(column * 4 + row)];
}

// Points are column vectors, so the product applies `right` first and `left` second:
// Translation(1, 0, 0) times a scale of 2 takes x = 3 to 2 * 3 + 1 = 7.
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

// Gives translation * rotation * scale, so a point is scaled, then turned, then moved. The formula
// holds for a unit quaternion only, and q is not normalised here.
Matrix ComposeTrs(const Vector3& t, const Quaternion& q, const Vector3& s)
{
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    const double rotation[3][3] = {
        {1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
        {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
        {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)},
    };
    // Starting from the identity supplies the bottom row 0, 0, 0, 1, which the loop leaves alone.
    Matrix out = kIdentity;
    for (int r = 0; r < 3; ++r) {
        // Scaling whole columns scales along the object's own axes, before the rotation; scaling
        // rows would act along the parent's axes.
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

// Takes p with a fourth coordinate of 1, so the translation counts. Row 3 is ignored and nothing
// is divided by w, which suits affine matrices but not a perspective projection.
Vector3 TransformPoint(const Matrix& m, const Vector3& p)
{
    Vector3 out{};
    for (int r = 0; r < 3; ++r)
        out[static_cast<size_t>(r)] = At(m, r, 0) * p[0] + At(m, r, 1) * p[1] + At(m, r, 2) * p[2] + At(m, r, 3);
    return out;
}

Matrix Transposed(const Matrix& m)
{
    Matrix out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            At(out, r, c) = At(m, c, r);
    return out;
}

// Cofactor expansion; the storage order does not matter for an inverse, as
// inverting commutes with transposing.
Matrix Inverse(const Matrix& m)
{
    Matrix inv{};
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // The cofactors of the first four stored elements are already in inv, so the determinant costs
    // only four products.
    const double determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // An exact zero is what counts as singular; a tiny determinant is still divided by. The
    // finiteness test stops NaN or infinite input from spreading through the whole result.
    if (determinant == 0 || !std::isfinite(determinant))
        return kIdentity;
    for (double& v : inv)
        v /= determinant;
    return inv;
}

void DecomposeTrs(const Matrix& m, Vector3& t, Quaternion& q, Vector3& s)
{
    t = {At(m, 0, 3), At(m, 1, 3), At(m, 2, 3)};
    double r[3][3];
    for (int c = 0; c < 3; ++c) {
        const double length =
            std::sqrt(At(m, 0, c) * At(m, 0, c) + At(m, 1, c) * At(m, 1, c) + At(m, 2, c) * At(m, 2, c));
        s[static_cast<size_t>(c)] = length;
        // A column scaled to zero has lost its direction, so the matching unit axis takes its
        // place; the scale stays 0 and nothing is divided by zero.
        for (int row = 0; row < 3; ++row)
            r[row][c] = length > 0 ? At(m, row, c) / length : (row == c ? 1 : 0);
    }
    const double determinant = r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) -
                               r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
                               r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
    // No quaternion can express a mirroring. Negating both the x scale and the x column leaves
    // their product unchanged: a mirror in y, diagonal (1, -1, 1), becomes scale (-1, 1, 1) with a
    // half turn about z.
    if (determinant < 0) {
        s[0] = -s[0];
        for (auto& row : r)
            row[0] = -row[0];
    }
    // The usual conversion, choosing the largest diagonal term for accuracy.
    const double trace = r[0][0] + r[1][1] + r[2][2];
    // For the identity the trace is 3, k is 0.25 and w is 0.25 / 0.25 = 1. Otherwise w may be near
    // zero, so the other branches divide by a multiple of the largest of x, y and z.
    if (trace > 0) {
        const double k = 0.5 / std::sqrt(trace + 1);
        q = {(r[2][1] - r[1][2]) * k, (r[0][2] - r[2][0]) * k, (r[1][0] - r[0][1]) * k, 0.25 / k};
    } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
        const double k = 2 * std::sqrt(1 + r[0][0] - r[1][1] - r[2][2]);
        q = {0.25 * k, (r[0][1] + r[1][0]) / k, (r[0][2] + r[2][0]) / k, (r[2][1] - r[1][2]) / k};
    } else if (r[1][1] > r[2][2]) {
        const double k = 2 * std::sqrt(1 + r[1][1] - r[0][0] - r[2][2]);
        q = {(r[0][1] + r[1][0]) / k, 0.25 * k, (r[1][2] + r[2][1]) / k, (r[0][2] - r[2][0]) / k};
    } else {
        const double k = 2 * std::sqrt(1 + r[2][2] - r[0][0] - r[1][1]);
        q = {(r[0][2] + r[2][0]) / k, (r[1][2] + r[2][1]) / k, 0.25 * k, (r[1][0] - r[0][1]) / k};
    }
    q = Normalised(q);
}

Quaternion Normalised(const Quaternion& q)
{
    const double length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    // Written as a negated test so that a NaN length also ends here.
    if (!(length > 0) || !std::isfinite(length))
        return {0, 0, 0, 1};
    return {q[0] / length, q[1] / length, q[2] / length, q[3] / length};
}

Quaternion Slerp(const Quaternion& from, const Quaternion& to, double t)
{
    const Quaternion a = Normalised(from);
    Quaternion b = Normalised(to);
    double cosine = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    // q and -q are the same rotation, and a negative cosine means that the two given lie more than
    // a quarter circle apart. Flipping one takes the shorter way.
    if (cosine < 0) {
        cosine = -cosine;
        for (double& v : b)
            v = -v;
    }
    double wa = 1 - t, wb = t;
    // Nearly the same rotation: a normalised straight blend is exact enough
    // and avoids dividing by a vanishing sine.
    if (cosine < 0.9995) {
        // Example: a cosine of 0.5 gives 60 degrees, and at t = 0.5 both weights are 0.5 / 0.866 =
        // 0.577. A cosine rounded to just above 1 does not get here, where acos would return NaN.
        const double angle = std::acos(cosine);
        const double sine = std::sin(angle);
        wa = std::sin((1 - t) * angle) / sine;
        wb = std::sin(t * angle) / sine;
    }
    return Normalised({wa * a[0] + wb * b[0], wa * a[1] + wb * b[1], wa * a[2] + wb * b[2], wa * a[3] + wb * b[3]});
}

} // namespace gltf
