// Objects marked as holes (the render queue 62 that SetLayerObjHole moves
// them to) drawn as CAD hosts draw them: they cut through whatever lies
// behind them where they cover it, so the background shows through, and are
// not drawn themselves.
//
// Before the first queue of solids, every renderable of the hole queue is
// drawn into the depth buffer only; what lies behind a hole then fails the
// depth test, what stands in front of it still draws. The hole queue itself
// is skipped. Holes are cut by their vertex positions as the fixed pipeline
// reads them: a vertex program's own displacement (skinning, instancing)
// does not move the cut.
#pragma once

#include <OgreMaterial.h>
#include <OgreRenderQueueListener.h>

namespace Ogre {
class SceneManager;
}

namespace viewer {

class HoleCutter : public Ogre::RenderQueueListener {
public:
    // Listens on `scene` until destroyed; the scene manager must outlive it.
    explicit HoleCutter(Ogre::SceneManager* scene);
    ~HoleCutter() override;
    HoleCutter(const HoleCutter&) = delete;
    HoleCutter& operator=(const HoleCutter&) = delete;

    void preRenderQueues() override { m_cutThisRender = false; }
    void renderQueueStarted(Ogre::uint8 queueGroupId, const Ogre::String& invocation,
                            bool& skipThisInvocation) override;

private:
    void CutHoles();

    Ogre::SceneManager* m_scene;
    Ogre::MaterialPtr m_depthOnly;
    bool m_cutThisRender = false;
};

} // namespace viewer
