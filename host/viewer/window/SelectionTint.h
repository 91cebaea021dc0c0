// The selection tinted in the window: each material the selected object
// draws with is swapped, on that object alone, for a copy with one more
// pass that draws the same pixels again in a translucent highlight colour
// (ReplacedFragments.h), only the selected feature's where a tile's shader
// passes the batch id on. A new selection gives the last one its own
// materials back.
#pragma once

#include <OgreManualObject.h>
#include <OgreMaterial.h>

#include <map>
#include <vector>

namespace Ogre {
class MovableObject;
class SubEntity;
} // namespace Ogre

namespace viewer {

class SelectionTint {
public:
    SelectionTint() = default;
    ~SelectionTint();
    SelectionTint(const SelectionTint&) = delete;
    SelectionTint& operator=(const SelectionTint&) = delete;

    // Tints `object` (an entity or a manual object; null: nothing), only
    // feature `feature` of it when that is a batch id.
    void Show(Ogre::MovableObject* object, long feature);
    // The tinted object is gone: the copies go, nothing of it is touched.
    void Forget();

private:
    struct Swapped {
        Ogre::SubEntity* subEntity;                      // of an entity, or
        Ogre::ManualObject::ManualObjectSection* section; // of a manual object
        Ogre::MaterialPtr original;
    };
    void Restore();
    void RemoveCopies();
    Ogre::MaterialPtr Tinted(const Ogre::MaterialPtr& original, long feature);

    std::vector<Swapped> m_swapped;
    std::vector<Ogre::MaterialPtr> m_made;
};

} // namespace viewer
