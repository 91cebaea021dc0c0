/*
 * Cuts holes by laying down their depth before the solids are drawn. As a render queue listener,
 * HoleCutter waits for the first queue at or above the main one, runs CutHoles once, and skips the
 * hole queue when its turn comes. preRenderQueues clears the flag that limits the cut to once for
 * each run through the queues. DepthOnlyDrawer replaces the holes' own materials with a single
 * pass that writes no colour.
 */
#include "HoleCutter.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderQueue.h>
#include <OgreRenderQueueSortingGrouping.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>

namespace viewer {

namespace {

constexpr Ogre::uint8 kHoleQueue = 62;
// Queues below the main one hold the background and early skies, which a
// hole shows rather than cuts.
constexpr Ogre::uint8 kFirstCutQueue = Ogre::RENDER_QUEUE_MAIN;
const char* const kDepthOnlyMaterial = "VexaViewer/HoleDepthOnly";

Ogre::MaterialPtr MakeDepthOnlyMaterial()
{
    // Looked up first because Ogre refuses to create a second material under a name already in
    // use.
    Ogre::MaterialManager& manager = Ogre::MaterialManager::getSingleton();
    Ogre::MaterialPtr material = manager.getByName(kDepthOnlyMaterial, Ogre::RGN_INTERNAL);
    if (!material)
        material = manager.create(kDepthOnlyMaterial, Ogre::RGN_INTERNAL);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setColourWriteEnabled(false);
    // OpenGL writes no depth while the depth test is off, so the check must stay on for the write
    // to work.
    pass->setDepthCheckEnabled(true);
    pass->setDepthWriteEnabled(true);
    pass->setLightingEnabled(false);
    // A hole seen from inside still cuts: both faces count.
    pass->setCullingMode(Ogre::CULL_NONE);
    pass->setManualCullingMode(Ogre::MANUAL_CULL_NONE);
    material->load();
    return material;
}

// Draws every renderable it is shown with one pass.
class DepthOnlyDrawer : public Ogre::QueuedRenderableVisitor {
public:
    DepthOnlyDrawer(Ogre::SceneManager* scene, Ogre::Pass* pass) : m_scene(scene), m_pass(pass) {}

    // Ogre calls this overload for depth-sorted collections and the list overload for those
    // grouped by pass, so both are needed.
    void visit(Ogre::RenderablePass* rp) override { Draw(rp->renderable); }
    void visit(const Ogre::Pass*, Ogre::RenderableList& renderables) override
    {
        for (Ogre::Renderable* r : renderables)
            Draw(r);
    }

private:
    void Draw(Ogre::Renderable* r) { m_scene->_injectRenderWithPass(m_pass, r, false); }

    Ogre::SceneManager* m_scene;
    Ogre::Pass* m_pass;
};

} // namespace

HoleCutter::HoleCutter(Ogre::SceneManager* scene) : m_scene(scene), m_depthOnly(MakeDepthOnlyMaterial())
{
    m_scene->addRenderQueueListener(this);
}

// Stops listening before the material goes, so no callback can reach a cutter that is being
// destroyed.
HoleCutter::~HoleCutter()
{
    m_scene->removeRenderQueueListener(this);
    Ogre::MaterialManager::getSingleton().remove(m_depthOnly);
}

void HoleCutter::renderQueueStarted(Ogre::uint8 queueGroupId, const Ogre::String&, bool& skipThisInvocation)
{
    // The hole queue's number is above the main queue's, so the cut has been made by the time that
    // queue is skipped.
    if (queueGroupId >= kFirstCutQueue && !m_cutThisRender) {
        m_cutThisRender = true;
        CutHoles();
    }
    if (queueGroupId == kHoleQueue)
        skipThisInvocation = true;
}

void HoleCutter::CutHoles()
{
    Ogre::RenderQueueGroup* holes = m_scene->getRenderQueue()->getQueueGroup(kHoleQueue);
    DepthOnlyDrawer drawer(m_scene, m_depthOnly->getTechnique(0)->getPass(0));
    // Visits solids and transparents alike, since a hole cuts whatever its own material looks
    // like. The order of drawing does not matter: the depth test keeps the nearest surface.
    for (auto groups = holes->getIterator(); groups.hasMoreElements();) {
        const Ogre::RenderPriorityGroup* group = groups.getNext();
        group->getSolidsBasic().acceptVisitor(&drawer, Ogre::QueuedRenderableCollection::OM_PASS_GROUP);
        group->getSolidsDiffuseSpecular().acceptVisitor(&drawer, Ogre::QueuedRenderableCollection::OM_PASS_GROUP);
        group->getSolidsDecal().acceptVisitor(&drawer, Ogre::QueuedRenderableCollection::OM_PASS_GROUP);
        group->getSolidsNoShadowReceive().acceptVisitor(&drawer, Ogre::QueuedRenderableCollection::OM_PASS_GROUP);
        group->getTransparentsUnsorted().acceptVisitor(&drawer, Ogre::QueuedRenderableCollection::OM_PASS_GROUP);
        group->getTransparents().acceptVisitor(&drawer, Ogre::QueuedRenderableCollection::OM_SORT_DESCENDING);
    }
}

} // namespace viewer
