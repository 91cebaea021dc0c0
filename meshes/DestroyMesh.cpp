// Releasing a mesh by name together with the shader-mesh builder filed under
// it, so that the name is free for a new mesh.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/EngineString.h"
#include "meshes/RemoveByName.h"
#include "shadermesh/ShaderMeshRegistry.h"

#include <OgreMeshManager.h>

bool CCreateGLTFObj::DestoryMesh(const CString& meshName)
{
    RemoveShaderMeshBuilder(meshName);
    RemoveIfKnown(Ogre::MeshManager::getSingleton(), ToEngine(meshName));
    return true;
}
