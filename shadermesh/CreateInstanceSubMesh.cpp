// A hardware-instanced sub-mesh: split arrays with positions transformed,
// plus per-instance streams that step once per instance. How many instances
// are drawn comes from the entity (see meshes/InstanceCount.h).
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/SceneContext.h"
#include "meshes/InstanceCount.h"
#include "shadermesh/SplitArraySubMesh.h"

bool CCreateGLTFObj::CreateInstanceSubMesh_Shader(const Vec3fArray& positions, const Vec3fArray& normals,
                                                  const Vec2fArray& uvs, const IndexArray& indices,
                                                  const AttributeArrays& vertexAttributes,
                                                  const AttributeArrays& instanceAttributes,
                                                  const AcGeMatrix3d& transform, const CString& materialName)
{
    SplitArrays arrays{positions, normals, &uvs, &indices, vertexAttributes};
    arrays.instanceAttributes = &instanceAttributes;
    arrays.positionTransform = &transform;
    if (!AddSplitArraySubMesh(arrays, materialName))
        return false;
    // Entities of this mesh may be drawn in the context's scene before any
    // of them was given a count through the usual path.
    EnsureInstancingHook(ContextSceneManager());
    return true;
}
