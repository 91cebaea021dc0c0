/*
 * Sets a sub-mesh's material by name alone, leaving Ogre to detect the resource group.
 */
#include "shadermesh/SubMeshMaterial.h"

#include <OgreResourceGroupManager.h>

void AssignSubMeshMaterial(Ogre::SubMesh& subMesh, const Ogre::String& materialName)
{
    subMesh.setMaterialName(materialName, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
}
