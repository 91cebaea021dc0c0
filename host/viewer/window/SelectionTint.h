// The selection tinted in the window: after the selected object's render
// queue is drawn, each of its parts is drawn once more by a pass of the
// window's own that covers the same pixels in a translucent highlight
// colour (ReplacedFragments.h), only the selected feature's where a tile's
// shader passes the batch id on. The object keeps its own materials, so
// that whatever the library writes into them as they are drawn (the window
// constants, instance counts) holds for the selection as for the rest.
#pragma once

#include <OgreMaterial.h>
#include <OgreRenderQueueListener.h>

#include <vector>

namespace Ogre {
class MovableObject;
class Renderable;
class SceneManager;
class Viewport;
} // namespace Ogre

namespace viewer {

class SelectionTint : private Ogre::RenderQueueListener {
public:
    // Tints in what `scene` draws into `viewport` alone (not in a pick's
    // off-screen pass).
    SelectionTint(Ogre::SceneManager* scene, Ogre::Viewport* viewport);
    ~SelectionTint() override;
    SelectionTint(const SelectionTint&) = delete;
    SelectionTint& operator=(const SelectionTint&) = delete;

    // Tints `object` (an entity or a manual object; null: nothing), only
    // feature `feature` of it when that is a batch id.
    void Show(Ogre::MovableObject* object, long feature);
    // The tinted object is gone: nothing of it is drawn or touched again.
    void Forget();

private:
    struct Part {
        Ogre::Renderable* renderable;
        Ogre::MaterialPtr highlight; // its one pass draws the tint
    };
    void renderQueueEnded(Ogre::uint8 queue, const Ogre::String& invocation, bool& repeat) override;
    Ogre::MaterialPtr Highlight(const Ogre::MaterialPtr& original, long feature);

    Ogre::SceneManager* m_scene;
    Ogre::Viewport* m_viewport;
    Ogre::uint8 m_queue = 0; // the tinted object's render queue
    std::vector<Part> m_parts;
};

} // namespace viewer
