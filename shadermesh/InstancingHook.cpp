#include "shadermesh/InstancingHook.h"

#include "frame/SingletonRenderSystem.h"
#include "shadermesh/InstanceDraws.h"

#include <OgreRenderObjectListener.h>
#include <OgreRenderQueueListener.h>
#include <OgreRenderSystem.h>
#include <OgreSceneManager.h>

#include <algorithm>
#include <vector>

namespace {

class InstancingHook;

// Plain pointers to heap objects that hold no engine shared pointers.
std::vector<InstancingHook*> g_hooks;

void SetInstanceCount(std::size_t count)
{
    if (Ogre::RenderSystem* renderSystem = SingletonRenderSystem())
        renderSystem->setGlobalNumberOfInstances(count);
}

class InstancingHook final : public Ogre::RenderObjectListener,
                             public Ogre::RenderQueueListener,
                             public Ogre::SceneManager::Listener {
public:
    explicit InstancingHook(Ogre::SceneManager* scene) : m_scene(scene)
    {
        m_scene->addRenderObjectListener(this);
        m_scene->addRenderQueueListener(this);
        m_scene->addListener(this);
    }

    Ogre::SceneManager* Scene() const { return m_scene; }

    void Detach()
    {
        m_scene->removeRenderObjectListener(this);
        m_scene->removeRenderQueueListener(this);
        m_scene->removeListener(this);
        SetInstanceCount(1);
    }

    void notifyRenderSingleObject(Ogre::Renderable* renderable, const Ogre::Pass*, const Ogre::AutoParamDataSource*,
                                  const Ogre::LightList*, bool) override
    {
        SetInstanceCount(InstancesToDraw(renderable));
    }

    // The count is global to the render system: whatever is drawn after
    // this scene's queues (another scene, an overlay) must draw once.
    void renderQueueEnded(Ogre::uint8, const Ogre::String&, bool&) override { SetInstanceCount(1); }

    // The scene manager is going and drops its listener lists with it.
    void sceneManagerDestroyed(Ogre::SceneManager*) override
    {
        g_hooks.erase(std::remove(g_hooks.begin(), g_hooks.end(), this), g_hooks.end());
        delete this;
    }

private:
    Ogre::SceneManager* m_scene;
};

// Module unload while a scene manager still lives must not leave it calling
// into unloaded code. Defined after the list, so it runs before the list goes.
struct DetachAtUnload {
    ~DetachAtUnload() { ReleaseInstancingHooks(); }
} detachAtUnload;

} // namespace

void EnsureInstancingHook(Ogre::SceneManager* sceneManager)
{
    if (!sceneManager || HasInstancingHook(sceneManager))
        return;
    g_hooks.push_back(new InstancingHook(sceneManager));
}

bool HasInstancingHook(const Ogre::SceneManager* sceneManager)
{
    return std::any_of(g_hooks.begin(), g_hooks.end(),
                       [sceneManager](const InstancingHook* hook) { return hook->Scene() == sceneManager; });
}

void ReleaseInstancingHooks()
{
    std::vector<InstancingHook*> hooks;
    hooks.swap(g_hooks);
    for (InstancingHook* hook : hooks) {
        hook->Detach();
        delete hook;
    }
}
