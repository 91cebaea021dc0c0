// Splits a host placement matrix (row-major, acting on column vectors, the
// translation in the last column) into what a scene node takes.
#pragma once

#include "VexaOgreAppGLTF/platform/AcGe.h"

#include <OgreMatrix3.h>
#include <OgreMatrix4.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

// The parts with the rotation as the 3 x 3 matrix the orientation is made
// from: what a placement needs, without a 4 x 4 frame around it to fill,
// copy and cut out again on every call.
struct DecomposedAxes {
    Ogre::Vector3 translation;
    // The lengths of the three axis columns; a reflection (a negative
    // determinant) makes one of them negative.
    Ogre::Vector3 scale;
    // The axis columns divided by their scale: a proper rotation when there
    // is no shear. Shear stays in here, and a zero column stays zero.
    Ogre::Matrix3 rotation;

    Ogre::Quaternion Orientation() const { return Ogre::Quaternion(rotation); }
};

DecomposedAxes DecomposeAxes(const AcGeMatrix3d& transform);

// The same parts with the rotation in a 4 x 4 matrix (no translation, 1 in
// the corner).
struct DecomposedTransform {
    Ogre::Vector3 translation;
    Ogre::Vector3 scale;
    Ogre::Matrix4 rotation;

    Ogre::Quaternion Orientation() const;
};

DecomposedTransform DecomposeTransform(const AcGeMatrix3d& transform);
