/*
 * Reads the matrix column by column in single precision: column 3 becomes the translation, and
 * columns 0 to 2 each give one scale factor and one axis of the rotation.
 */
#include "meshes/DecomposeTransform.h"

namespace {

Ogre::Vector3 Column(const AcGeMatrix3d& m, int column)
{
    return Ogre::Vector3(static_cast<float>(m.entry[0][column]), static_cast<float>(m.entry[1][column]),
                         static_cast<float>(m.entry[2][column]));
}

} // namespace

Ogre::Quaternion DecomposedTransform::Orientation() const
{
    // Exact only while the axes are perpendicular and right-handed, since a quaternion holds
    // nothing but a rotation.
    return Ogre::Quaternion(rotation.linear());
}

DecomposedTransform DecomposeTransform(const AcGeMatrix3d& transform)
{
    DecomposedTransform result;
    result.translation = Column(transform, 3);
    // The loop fills only the upper 3x3 part; the last row and column stay those of the identity.
    result.rotation = Ogre::Matrix4::IDENTITY;
    for (int c = 0; c < 3; ++c) {
        Ogre::Vector3 axis = Column(transform, c);
        const float length = axis.length();
        // For example, the column (0, 3, 4) gives the scale 5 and the axis (0, 0.6, 0.8).
        result.scale[c] = length;
        // A collapsed axis has no direction to normalise; dividing would
        // fill the rotation with NaNs.
        if (length != 0.0f)
            axis /= length;
        for (int r = 0; r < 3; ++r)
            result.rotation[r][c] = axis[r];
    }
    return result;
}
