// Thread registration, the render-system name and the microcode cache switch.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/EngineString.h"
#include "frame/Listener.h"
#include "frame/SingletonRenderSystem.h"

#include <OgreGpuProgramManager.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>

CCreateGLTFObj::CCreateGLTFObj() = default;
CCreateGLTFObj::~CCreateGLTFObj() = default;
// Takes nothing from the source: the target keeps its own state.
CCreateGLTFObj& CCreateGLTFObj::operator=(const CCreateGLTFObj&) { return *this; }

// Each engine thread calls this for itself; without a root or render system it does nothing.
void CCreateGLTFObj::RegisterThread()
{
    if (Ogre::RenderSystem* rs = SingletonRenderSystem())
        rs->registerThread();
}

void CCreateGLTFObj::UnRegisterThread()
{
    if (Ogre::RenderSystem* rs = SingletonRenderSystem())
        rs->unregisterThread();
}

// Belongs on the main thread before the extra threads start and register themselves;
// postExtraThreadsStarted follows once they have.
void CCreateGLTFObj::preExtraThreadsStarted()
{
    if (Ogre::RenderSystem* rs = SingletonRenderSystem())
        rs->preExtraThreadsStarted();
}

void CCreateGLTFObj::postExtraThreadsStarted()
{
    if (Ogre::RenderSystem* rs = SingletonRenderSystem())
        rs->postExtraThreadsStarted();
}

CString CCreateGLTFObj::GetCurRenderSystemName()
{
    // Asks the host's context, not the root singleton, so the name is empty until the host hands
    // over a root.
    Ogre::Root* root = GetListener()->GetRenderContext()->root;
    if (!root)
        return CString();
    Ogre::RenderSystem* rs = root->getRenderSystem();
    return rs ? FromEngine(rs->getName()) : CString();
}

void CCreateGLTFObj::SetSaveMicrocodesToCache(bool save)
{
    // Without a program manager the setting is dropped, not kept for a later engine.
    if (Ogre::GpuProgramManager* manager = Ogre::GpuProgramManager::getSingletonPtr())
        manager->setSaveMicrocodesToCache(save);
}
