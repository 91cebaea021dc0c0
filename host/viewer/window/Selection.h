// What the last click picked, through the scene's Pick: marked in the
// scene by its node's bounding box, tinted (only the feature, of a tile's),
// and told on standard output as one line of JSON, with a tile feature's
// properties. The scene may take the picked object out (a tile unloaded)
// or build it anew (another moment of morphing content): the selection
// then follows it by its entity's name, or lets it go.
#pragma once

#include "SelectionTint.h"

#include "stages/Picker.h"

#include <VexaGltfScene/GltfScene.h>

#include <OgreAxisAlignedBox.h>

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Ogre {
class MovableObject;
class SceneManager;
class SceneNode;
class Viewport;
} // namespace Ogre

namespace viewer {

class Selection {
public:
    Selection(vexa::GltfScene& scene, Ogre::SceneManager* sceneManager, Ogre::Viewport* viewport, std::ostream& out);

    // Picks what lies under pixel (x, y) of the viewport, marks it (or
    // clears the mark on a miss) and prints the answer.
    void PickAt(int x, int y);

    const PickHit& Current() const { return m_hit; }
    // A few words for the title: "selected tower (city/tower)", with the
    // feature's batch id where there is one; empty without a selection.
    std::string Describe() const;
    // Name and value of each thing known of the selection, for the panel:
    // node, layer, feature and the feature's properties; empty without one.
    std::vector<std::pair<std::string, std::string>> Lines() const;
    // Counts the selection's changes (a panel shows the latest).
    unsigned Changes() const { return m_changes; }
    // Forgets the selection (its layer was hidden).
    void Clear();
    // The world box of the selected feature where it is known (a point's
    // grown to a tenth of its tile's), else of the selected node; null
    // without a selection.
    Ogre::AxisAlignedBox Bounds() const;

    // Before the scene builds its content anew: the object gets its own
    // materials back while it still exists.
    void Release();
    // After: the object of that name is marked and tinted again, or the
    // selection goes when there is none.
    void Restore();
    // Once a frame after the scene's update: a selection whose object the
    // scene took out goes, without touching what is gone.
    void ForgetIfGone();

private:
    void Mark(Ogre::MovableObject* object);
    Ogre::MovableObject* Picked() const;
    Ogre::MovableObject* Rebuilt() const;

    vexa::GltfScene& m_scene;
    Ogre::SceneManager* m_sceneManager;
    Ogre::Viewport* m_viewport;
    std::ostream& m_out;
    PickHit m_hit;
    nlohmann::ordered_json m_properties;
    std::optional<vexa::SceneBox> m_featureBox;
    unsigned m_changes = 0;
    Ogre::MovableObject* m_object = nullptr; // marked and tinted
    Ogre::SceneNode* m_marked = nullptr;
    unsigned short m_placeOnNode = 0; // of the marked object among its node's
    SelectionTint m_tint;
};

} // namespace viewer
