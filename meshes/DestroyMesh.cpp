// Releasing a mesh by name together with the shader-mesh builder filed under
// it, so that the name is free for a new mesh.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/EngineString.h"
#include "frame/ModuleState.h"
#include "frame/RemoveByName.h"
#include "meshes/SubMeshMaterials.h"

#include <OgreMeshManager.h>

bool CCreateGLTFObj::DestoryMesh(const CString& meshName)
{
    GetModuleState().ForgetMeshBuilder(meshName);
    const Ogre::String name = ToEngine(meshName);
    if (Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().getByName(name))
        ForgetSubMeshMaterialNames(*mesh);
    RemoveIfKnown(Ogre::MeshManager::getSingleton(), name);
    return true;
}
