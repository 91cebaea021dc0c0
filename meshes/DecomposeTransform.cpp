#include "meshes/DecomposeTransform.h"

namespace {

Ogre::Vector3 Column(const AcGeMatrix3d& m, int column)
{
    return Ogre::Vector3(static_cast<float>(m.entry[0][column]), static_cast<float>(m.entry[1][column]),
                         static_cast<float>(m.entry[2][column]));
}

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
int MirroredAxis(const Ogre::Matrix4& axes)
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
void MoveReflectionIntoScale(DecomposedTransform& parts)
{
    const int axis = MirroredAxis(parts.rotation);
    parts.scale[axis] = -parts.scale[axis];
    for (int r = 0; r < 3; ++r)
        parts.rotation[r][axis] = -parts.rotation[r][axis];
}

} // namespace

Ogre::Quaternion DecomposedTransform::Orientation() const
{
    return Ogre::Quaternion(rotation.linear());
}

DecomposedTransform DecomposeTransform(const AcGeMatrix3d& transform)
{
    DecomposedTransform result;
    result.translation = Column(transform, 3);
    result.rotation = Ogre::Matrix4::IDENTITY;
    for (int c = 0; c < 3; ++c) {
        Ogre::Vector3 axis = Column(transform, c);
        const float length = axis.length();
        result.scale[c] = length;
        // A collapsed axis has no direction to normalise; dividing would
        // fill the rotation with NaNs.
        if (length != 0.0f)
            axis /= length;
        for (int r = 0; r < 3; ++r)
            result.rotation[r][c] = axis[r];
    }
    if (LinearDeterminant(transform) < 0.0)
        MoveReflectionIntoScale(result);
    return result;
}
