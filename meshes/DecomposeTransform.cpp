#include "meshes/DecomposeTransform.h"

namespace {

Ogre::Vector3 Column(const AcGeMatrix3d& m, int column)
{
    return Ogre::Vector3(static_cast<float>(m.entry[0][column]), static_cast<float>(m.entry[1][column]),
                         static_cast<float>(m.entry[2][column]));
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

} // namespace

Ogre::Quaternion DecomposedTransform::Orientation() const
{
    return Ogre::Quaternion(rotation.linear());
}

DecomposedTransform DecomposeTransform(const AcGeMatrix3d& transform)
{
    DecomposedTransform result;
    result.translation = Column(transform, 3);
    Ogre::Matrix3 axes;
    for (int c = 0; c < 3; ++c) {
        Ogre::Vector3 axis = Column(transform, c);
        const float length = axis.length();
        result.scale[c] = length;
        // A collapsed axis has no direction to normalise; dividing would
        // fill the rotation with NaNs.
        if (length != 0.0f)
            axis /= length;
        axes.SetColumn(c, axis);
    }
    // A reflection is no rotation: a quaternion made of it would turn the
    // part instead of mirroring it. One axis takes the mirror as a negative
    // scale, which leaves a proper rotation for the rest.
    if (axes.determinant() < 0.0f) {
        const int axis = MirroredAxis(axes);
        result.scale[axis] = -result.scale[axis];
        axes.SetColumn(axis, -axes.GetColumn(axis));
    }
    result.rotation = Ogre::Matrix4(axes);
    return result;
}
