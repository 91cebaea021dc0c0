// Whether a mesh exists, and the materials its sub-meshes name.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/EngineString.h"

#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>

bool CCreateGLTFObj::IsMeshExists(const CString& meshName)
{
    return Ogre::MeshManager::getSingleton().resourceExists(ToEngine(meshName));
}

bool CCreateGLTFObj::GetMeshMaterial(const CString& meshName, CStringArray& materialNames)
{
    try {
        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().getByName(
            ToEngine(meshName), Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        if (!mesh || mesh->getNumSubMeshes() == 0)
            return false;
        for (size_t index = 0; index < mesh->getNumSubMeshes(); ++index)
            materialNames.Add(FromEngine(mesh->getSubMesh(index)->getMaterialName()));
        return true;
    } catch (...) {
        return false;
    }
}
