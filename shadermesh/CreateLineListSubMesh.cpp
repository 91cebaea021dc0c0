// A line-list sub-mesh: two indices per line, or, without indices, the
// vertices taken in pairs. Layout and attribute streams are those of the
// point cloud; the transform is part of the call but does not change the
// stored data.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "shadermesh/SplitArraySubMesh.h"

bool CCreateGLTFObj::CreateLineListSubMesh_Shader(const Vec3fArray& positions, const Vec3fArray& normals,
                                                  const IndexArray& indices, const AttributeArrays& attributes,
                                                  const AcGeMatrix3d& /*transform*/, const CString& materialName)
{
    SplitArrays arrays{positions, normals, nullptr, indices.length() > 0 ? &indices : nullptr, attributes};
    arrays.operation = Ogre::RenderOperation::OT_LINE_LIST;
    return AddSplitArraySubMesh(arrays, materialName);
}
