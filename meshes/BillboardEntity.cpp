// An opaque entity drawn in the billboard queue.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/SceneContext.h"
#include "meshes/RenderQueues.h"

#include <OgreEntity.h>

bool CCreateGLTFObj::CreateBillbordEntity(const AcGePoint3d& insertionPoint, const CString& meshName,
                                          const CString& layerPath, const CString& nodeName,
                                          const AcGeMatrix3d& transform, unsigned int objectId, CString& entityName)
{
    if (!CreateEntity(insertionPoint, meshName, layerPath, nodeName, transform, objectId, 1.0, false, entityName, -1))
        return false;
    // Also an entity that existed already under that name moves to the
    // billboard queue.
    if (Ogre::Entity* entity = ContextEntity(entityName))
        entity->setRenderQueueGroup(RenderQueueBillboard);
    return true;
}
