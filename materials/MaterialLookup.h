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

// The course of every material-making operation, in the manner of the
// engine's createOrRetrieve: a material of the name is kept as it is (true);
// otherwise a new one is made and `build` sets it up, its answer being the
// operation's; false when the engine makes none. Engine exceptions pass.
template <class Build>
bool CreateOrKeepMaterial(const CString& name, Build&& build)
{
    MaterialToBuild found = FindOrCreateMaterial(name);
    if (found.existing)
        return true;
    if (!found.material)
        return false;
    return build(*found.material);
}

// The named material, or null when there is none.
Ogre::MaterialPtr FindMaterial(const CString& name);

// Pass 0 of technique 0 of the named material in any group, or null when no
// such material (or pass) exists. The manager keeps the material alive; the
// caller holds the plain pointer for the duration of one call only.
Ogre::Pass* FindMaterialPass(const CString& name);

// Pass 0 of technique 0 when the material has one: the pass the library
// sets everything on.
Ogre::Pass* FirstPass(const Ogre::Material& material);
