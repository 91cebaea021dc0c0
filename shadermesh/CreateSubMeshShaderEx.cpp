// An indexed triangle-list sub-mesh from split arrays. The point and the
// transform are part of the host's call but do not change the stored data.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "shadermesh/SplitArraySubMesh.h"

bool CCreateGLTFObj::CreateSubMesh_ShaderEx(const Vec3fArray& positions, const Vec3fArray& normals,
                                            const Vec2fArray& uvs, const IndexArray& indices,
                                            const AttributeArrays& attributes, const AcGePoint3d& /*basePoint*/,
                                            const CString& materialName, const AcGeMatrix3d& /*transform*/)
{
    SplitArrays arrays{positions, normals, &uvs, &indices, attributes};
    return AddSplitArraySubMesh(arrays, materialName);
}
