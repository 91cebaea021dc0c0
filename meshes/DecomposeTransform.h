// Splits a host placement matrix (row-major, acting on column vectors, the
// translation in the last column) into what a scene node takes.
#pragma once

#include "VexaOgreAppGLTF/platform/AcGe.h"

#include <OgreMatrix4.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

struct DecomposedTransform {
    Ogre::Vector3 translation;
    // The lengths of the three axis columns; a reflection (a negative
    // determinant) makes one of them negative.
    Ogre::Vector3 scale;
    // The axis columns divided by their scale: a proper rotation when there
    // is no shear. Shear stays in here, and a zero column stays zero.
    Ogre::Matrix4 rotation;

    Ogre::Quaternion Orientation() const;
};

DecomposedTransform DecomposeTransform(const AcGeMatrix3d& transform);
