// A point-list sub-mesh: every vertex drawn as a point, no indices. The
// transform is part of the host's call but does not change the stored data.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "shadermesh/SplitArraySubMesh.h"

bool CCreateGLTFObj::CreatePointCloudSubMesh_Shader(const Vec3fArray& positions, const Vec3fArray& normals,
                                                    const AttributeArrays& attributes,
                                                    const AcGeMatrix3d& /*transform*/, const CString& materialName)
{
    SplitArrays arrays{positions, normals, nullptr, nullptr, attributes};
    arrays.operation = Ogre::RenderOperation::OT_POINT_LIST;
    return AddSplitArraySubMesh(arrays, materialName);
}
