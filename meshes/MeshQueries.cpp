// Whether a mesh exists, and the materials its sub-meshes name.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/EngineString.h"
#include "meshes/SubMeshMaterials.h"

#include <OgreMesh.h>
#include <OgreMeshManager.h>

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
        // A material not created yet is listed under the name the mesh gave.
        for (unsigned short index = 0; index < mesh->getNumSubMeshes(); ++index)
            materialNames.Add(FromEngine(SubMeshMaterialName(*mesh, index)));
        return true;
    } catch (...) {
        return false;
    }
}
