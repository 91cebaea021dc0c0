// Finding the materials the operations work on. Materials are addressed by
// name only; OGRE's material manager owns them.
#pragma once

#include "VexaOgreAppGLTF/platform/CString.h"

#include <OgreMaterial.h>

// The start shared by every material-making operation. When a material of the
// name exists it is loaded and left as it is (`existing`); otherwise a new one
// is created (`material`, null when OGRE returned none).
struct MaterialToBuild {
    bool existing = false;
    Ogre::MaterialPtr material;
};
MaterialToBuild FindOrCreateMaterial(const CString& name);

// The named material, or null when there is none.
Ogre::MaterialPtr FindMaterial(const CString& name);

// Pass 0 of technique 0 of the named material in any group, or null when no
// such material (or pass) exists. The manager keeps the material alive; the
// caller holds the plain pointer for the duration of one call only.
Ogre::Pass* FindMaterialPass(const CString& name);

// Pass 0 of technique 0 when the material has one: the pass the library
// sets everything on.
Ogre::Pass* FirstPass(const Ogre::Material& material);
