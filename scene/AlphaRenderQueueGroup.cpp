// Moving one entity into the translucent queue.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/SceneContext.h"
#include "meshes/RenderQueues.h"

#include <OgreEntity.h>

bool CCreateGLTFObj::SetAlphaRenderQueueGroup(const CString& entityName)
{
    Ogre::Entity* entity = ContextEntity(entityName);
    if (!entity)
        return false;
    // The move ignores the entity's alpha; SetLayerObjHole with hole false puts a layer's entities
    // back into the main queue.
    entity->setRenderQueueGroup(RenderQueueTranslucent);
    return true;
}
