#include "meshes/DecomposeTransform.h"

namespace {

// Negative for a reflection; the sign is that of the axes' determinant
// whatever their lengths.
double LinearDeterminant(const AcGeMatrix3d& m)
{
    const auto& e = m.entry;
    return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) - e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
           e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

// The axis whose own direction the reflection turns furthest round: taking
// the mirror on it leaves the smallest rotation, so a matrix scaled -1 on an
// axis comes back as exactly that scale with no rotation at all.
int MirroredAxis(const Ogre::Matrix3& axes)
{
    int axis = 0;
    for (int c = 1; c < 3; ++c)
        if (axes[c][c] < axes[axis][axis])
            axis = c;
    return axis;
}

// A reflection is no rotation: a quaternion made of it would turn the part
// instead of mirroring it. One axis takes the mirror as a negative scale,
// which leaves a proper rotation for the rest.
void MoveReflectionIntoScale(DecomposedAxes& parts)
{
    const int axis = MirroredAxis(parts.rotation);
    parts.scale[axis] = -parts.scale[axis];
    for (int r = 0; r < 3; ++r)
        parts.rotation[r][axis] = -parts.rotation[r][axis];
}

} // namespace

DecomposedAxes DecomposeAxes(const AcGeMatrix3d& transform)
{
    const auto& e = transform.entry;
    DecomposedAxes result;
    result.translation =
        Ogre::Vector3(static_cast<float>(e[0][3]), static_cast<float>(e[1][3]), static_cast<float>(e[2][3]));
    for (int c = 0; c < 3; ++c) {
        Ogre::Vector3 axis(static_cast<float>(e[0][c]), static_cast<float>(e[1][c]), static_cast<float>(e[2][c]));
        const float length = axis.length();
        result.scale[c] = length;
        // A collapsed axis has no direction to normalise; dividing would
        // fill the rotation with NaNs.
        if (length != 0.0f)
            axis /= length;
        result.rotation[0][c] = axis.x;
        result.rotation[1][c] = axis.y;
        result.rotation[2][c] = axis.z;
    }
    if (LinearDeterminant(transform) < 0.0)
        MoveReflectionIntoScale(result);
    return result;
}

Ogre::Quaternion DecomposedTransform::Orientation() const
{
    // Exact only while the axes are perpendicular and right-handed, since a quaternion holds
    // nothing but a rotation.
    return Ogre::Quaternion(rotation.linear());
}

DecomposedTransform DecomposeTransform(const AcGeMatrix3d& transform)
{
    const DecomposedAxes axes = DecomposeAxes(transform);
    return DecomposedTransform{axes.translation, axes.scale, Ogre::Matrix4(axes.rotation)};
}
