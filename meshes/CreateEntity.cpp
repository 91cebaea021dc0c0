// Entities of a named mesh on an object node, with the object identifier the
// GPU programs read, an instance count and the render queue of their kind.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "meshes/EntityPlacement.h"

namespace {

EntityRequest MakeRequest(const CString& meshName, const CString& layerPath, const CString& nodeName,
                          const AcGeMatrix3d& transform, double alpha, bool hole, int instanceCount)
{
    EntityRequest request;
    request.meshName = meshName;
    request.layerPath = layerPath;
    request.nodeName = nodeName;
    request.transform = transform;
    request.alpha = alpha;
    request.hole = hole;
    request.instanceCount = instanceCount;
    return request;
}

} // namespace

bool CCreateGLTFObj::CreateEntity(const AcGePoint3d& /*insertionPoint*/, const CString& meshName,
                                  const CString& layerPath, const CString& nodeName, const AcGeMatrix3d& transform,
                                  unsigned int objectId, double alpha, bool hole, CString& entityName,
                                  int instanceCount)
{
    EntityRequest request = MakeRequest(meshName, layerPath, nodeName, transform, alpha, hole, instanceCount);
    request.objectId = static_cast<float>(objectId);
    return PlaceEntity(request, entityName);
}

bool CCreateGLTFObj::CreateEntityEx(const AcGePoint3d& /*insertionPoint*/, const CString& meshName,
                                    const CString& layerPath, const CString& nodeName, const AcGeMatrix3d& transform,
                                    int objectId, double alpha, bool hole, CString& entityName, int instanceCount)
{
    EntityRequest request = MakeRequest(meshName, layerPath, nodeName, transform, alpha, hole, instanceCount);
    // A negative identifier means "none": the sub-entities keep theirs.
    if (objectId >= 0)
        request.objectId = static_cast<float>(objectId);
    return PlaceEntity(request, entityName);
}
