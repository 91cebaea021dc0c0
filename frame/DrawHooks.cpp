/*
 * Keeps one listener object per Ogre scene manager, which sets the render system's global instance
 * count and runs the pass constant writer just before an object is drawn. SetEntityDraws finds or
 * creates the hook for the entity's scene manager and fills its tables, which the draw callback
 * then reads. A hook ends in one of two ways: Release detaches it from a living scene manager, or
 * the scene manager's destruction makes it ask its owner to drop it, without detaching.
 */
#include "frame/DrawHooks.h"

#include "frame/SingletonRenderSystem.h"

#include <OgreEntity.h>
#include <OgreRenderObjectListener.h>
#include <OgreRenderQueueListener.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include <algorithm>
#include <unordered_map>

namespace {

// Without a render system there is nothing to reset, so the call does nothing.
void SetInstanceCount(std::size_t count)
{
    if (Ogre::RenderSystem* renderSystem = SingletonRenderSystem())
        renderSystem->setGlobalNumberOfInstances(count);
}

} // namespace

class DrawHooks::Hook final : public Ogre::RenderObjectListener,
                              public Ogre::RenderQueueListener,
                              public Ogre::SceneManager::Listener,
                              public Ogre::MovableObject::Listener {
public:
    Hook(DrawHooks& owner, Ogre::SceneManager* scene) : m_owner(owner), m_scene(scene)
    {
        m_scene->addRenderObjectListener(this);
        m_scene->addRenderQueueListener(this);
        m_scene->addListener(this);
    }

    // Leaves the scene manager alone, because this also runs while that is being destroyed.
    // Unregistering is the job of Detach, which Release calls first.
    ~Hook() override
    {
        // The entities outlive the hook: they must not report to it later.
        for (auto& entry : m_entities)
            entry.first->setListener(nullptr);
    }

    Ogre::SceneManager* Scene() const { return m_scene; }

    // The scene manager must still be alive. The count goes back to one because no later callback
    // of this hook will reset it.
    void Detach()
    {
        m_scene->removeRenderObjectListener(this);
        m_scene->removeRenderQueueListener(this);
        m_scene->removeListener(this);
        SetInstanceCount(1);
    }

    void SetEntityDraws(Ogre::Entity& entity, int count, const std::vector<RenderableDraws>& draws)
    {
        // The old record goes first, so renderables missing from the new list do not keep their
        // former count.
        ForgetEntity(&entity);
        if (count < 2)
            return;
        EntityRecord& record = m_entities[&entity];
        record.count = count;
        for (const RenderableDraws& draw : draws) {
            record.renderables.push_back(draw.renderable);
            m_instances[draw.renderable] = draw.instances;
        }
        entity.setListener(this);
    }

    int EntityCount(const Ogre::Entity& entity) const
    {
        // The cast only matches the map's key type; the entity is not changed.
        const auto found = m_entities.find(const_cast<Ogre::Entity*>(&entity));
        return found == m_entities.end() ? 1 : found->second.count;
    }

    void notifyRenderSingleObject(Ogre::Renderable* renderable, const Ogre::Pass* pass,
                                  const Ogre::AutoParamDataSource*, const Ogre::LightList*, bool) override
    {
        // Once the table has entries, the count is set for every draw, listed or not. After a
        // renderable drawn 8 times, an unlisted one would otherwise be drawn 8 times too.
        if (!m_instances.empty()) {
            const auto found = m_instances.find(renderable);
            SetInstanceCount(found == m_instances.end() ? 1 : found->second);
        }
        // Read from the owner at each draw, so a newly set writer also reaches existing hooks.
        if (m_owner.m_writer)
            m_owner.m_writer(*pass);
    }

    // The count is global to the render system: whatever is drawn after
    // this scene's queues (another scene, an overlay) must draw once.
    void renderQueueEnded(Ogre::uint8, const Ogre::String&, bool&) override { SetInstanceCount(1); }

    // The scene manager is going and drops its listener lists with it; its
    // objects are destroyed after this call.
    void sceneManagerDestroyed(Ogre::SceneManager*) override { m_owner.Forget(this); }

    void objectDestroyed(Ogre::MovableObject* object) override { ForgetEntity(object); }

private:
    struct EntityRecord {
        int count = 1;
        std::vector<const Ogre::Renderable*> renderables;
    };

    void ForgetEntity(Ogre::MovableObject* object)
    {
        const auto found = m_entities.find(object);
        if (found == m_entities.end())
            return;
        // The record's own list tells which entries to erase, so the entity need not be asked
        // while it is being destroyed.
        for (const Ogre::Renderable* renderable : found->second.renderables)
            m_instances.erase(renderable);
        m_entities.erase(found);
    }

    DrawHooks& m_owner;
    Ogre::SceneManager* m_scene;
    // Looked up for every object drawn; filled when an entity gets its count.
    std::unordered_map<const Ogre::Renderable*, std::size_t> m_instances;
    std::unordered_map<Ogre::MovableObject*, EntityRecord> m_entities;
};

DrawHooks::DrawHooks() = default;

DrawHooks::~DrawHooks()
{
    Release();
}

void DrawHooks::Ensure(Ogre::SceneManager* sceneManager)
{
    if (!sceneManager || Find(sceneManager))
        return;
    m_hooks.push_back(std::make_unique<Hook>(*this, sceneManager));
}

void DrawHooks::EnsureOnEverySceneManager()
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    if (!root)
        return;
    for (const auto& entry : root->getSceneManagers())
        Ensure(entry.second);
}

bool DrawHooks::Has(const Ogre::SceneManager* sceneManager) const
{
    return Find(sceneManager) != nullptr;
}

void DrawHooks::SetEntityDraws(Ogre::Entity& entity, int count, const std::vector<RenderableDraws>& draws)
{
    Hook* hook = Find(entity._getManager());
    // Clearing a count that was never recorded must not create a hook.
    if (!hook && count < 2)
        return;
    if (!hook) {
        Ensure(entity._getManager());
        hook = Find(entity._getManager());
        // Still missing when the entity has no scene manager, since Ensure ignores null.
        if (!hook)
            return;
    }
    hook->SetEntityDraws(entity, count, draws);
}

int DrawHooks::EntityCount(const Ogre::Entity& entity) const
{
    const Hook* hook = Find(entity._getManager());
    return hook ? hook->EntityCount(entity) : 1;
}

void DrawHooks::SetPassConstantWriter(PassConstantWriter writer)
{
    m_writer = writer;
}

void DrawHooks::Release()
{
    // The list is emptied before detaching, and the hooks are destroyed at the end of the
    // function, once all of them are unregistered.
    std::vector<std::unique_ptr<Hook>> hooks;
    hooks.swap(m_hooks);
    for (const std::unique_ptr<Hook>& hook : hooks)
        hook->Detach();
}

DrawHooks::Hook* DrawHooks::Find(const Ogre::SceneManager* sceneManager) const
{
    const auto found = std::find_if(m_hooks.begin(), m_hooks.end(), [sceneManager](const std::unique_ptr<Hook>& hook) {
        return hook->Scene() == sceneManager;
    });
    return found == m_hooks.end() ? nullptr : found->get();
}

// Erasing destroys the hook that is calling, so the caller must not touch its members afterwards.
void DrawHooks::Forget(Hook* hook)
{
    m_hooks.erase(std::remove_if(m_hooks.begin(), m_hooks.end(),
                                 [hook](const std::unique_ptr<Hook>& held) { return held.get() == hook; }),
                  m_hooks.end());
}
