// Material names of sub-meshes whose material does not exist yet.
//
// The engine keeps a sub-mesh's material only as a resolved reference: a name
// given before its material is created is dropped for the default material,
// and entities made later would draw with that. Hosts create materials before
// or after the meshes that name them, so the names are kept here, by mesh
// handle, until the material exists; placing an entity binds them first.
// Only strings are kept (in the module state, until unload), so nothing
// here outlives the engine badly.
#pragma once

#include <OgrePrerequisites.h>

#include <vector>

// Gives sub-mesh `index` the material of that name, or keeps the name until
// the material exists.
void NameSubMeshMaterial(Ogre::Mesh& mesh, unsigned short index, const Ogre::String& name);

// After a mesh was built with `names[i]` for sub-mesh i (by the engine, which
// may have dropped some): keeps each name whose sub-mesh ended up with
// another material.
void KeepSubMeshMaterialNames(Ogre::Mesh& mesh, const std::vector<Ogre::String>& names);

// Binds every kept name of the mesh whose material exists by now.
void BindKeptSubMeshMaterials(Ogre::Mesh& mesh);

// The name a sub-mesh's material has or is waiting for.
Ogre::String SubMeshMaterialName(const Ogre::Mesh& mesh, unsigned short index);

// Drops what is kept for a mesh that is going away.
void ForgetSubMeshMaterialNames(const Ogre::Mesh& mesh);
