// What the last click picked: marked in the scene by its node's bounding
// box, tinted (only the feature, of a tile's), and told on standard output as one line of JSON, with a tile
// feature's properties.
#pragma once

#include "SelectionTint.h"

#include "stages/Picker.h"
#include "stages/SceneModel.h"

#include <OgreAxisAlignedBox.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Ogre {
class Camera;
class MovableObject;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace viewer {

class Selection {
public:
    // What the scene tells of a picked feature: its properties, and where it lies.
    struct FeatureLookups {
        PropertiesOf properties;
        std::function<FeatureBox(const PickHit&)> box;
    };
    Selection(Ogre::SceneManager* scene, Ogre::Camera* camera, std::ostream& out, FeatureLookups lookups = {});

    // Picks what lies under pixel (x, y) of a `width` x `height` view,
    // marks it (or clears the mark on a miss) and prints the answer.
    void PickAt(int x, int y, int width, int height);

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
    // The world box of the selected feature where it is known, else of the
    // selected node; null without a selection.
    Ogre::AxisAlignedBox Bounds() const;

private:
    void Mark(Ogre::MovableObject* object);

    Ogre::SceneManager* m_scene;
    Ogre::Camera* m_camera;
    std::ostream& m_out;
    FeatureLookups m_lookups;
    PickHit m_hit;
    nlohmann::ordered_json m_properties;
    unsigned m_changes = 0;
    Ogre::SceneNode* m_marked = nullptr;
    SelectionTint m_tint;
};

} // namespace viewer
