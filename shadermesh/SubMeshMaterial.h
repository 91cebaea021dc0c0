// Naming the material a shader sub-mesh is drawn with.
#pragma once

#include <OgreSubMesh.h>

void AssignSubMeshMaterial(Ogre::SubMesh& subMesh, const Ogre::String& materialName);
