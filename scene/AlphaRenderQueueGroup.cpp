// Moving one entity into the translucent queue.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/EngineString.h"
#include "frame/SceneContext.h"
#include "meshes/RenderQueues.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>

bool CCreateGLTFObj::SetAlphaRenderQueueGroup(const CString& entityName)
{
    Ogre::SceneManager* scene = ContextSceneManager();
    const Ogre::String name = ToEngine(entityName);
    if (!scene || !scene->hasEntity(name))
        return false;
    Ogre::Entity* entity = scene->getEntity(name);
    if (!entity)
        return false;
    entity->setRenderQueueGroup(RenderQueueTranslucent);
    return true;
}
