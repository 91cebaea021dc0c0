/*
 * Holds what the user picked in the scene, marks it with a bounding box and a tint, and words it
 * for display. PickAt fills m_hit and its properties, and Mark moves the marking to the object
 * found by name. When content is rebuilt, Release takes the marking off while the old objects
 * still live, and Restore puts it on their successors. ForgetIfGone serves the case where the
 * objects vanished without a Release.
 */
#include "Selection.h"

#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

#include <cstdio>

namespace viewer {

namespace {

// A value as short as a panel's line wants it: texts as they are, numbers
// to six digits.
std::string PanelValue(const nlohmann::ordered_json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    // 12.3456789 becomes 12.3457; whole numbers, booleans, null and nested values fall through to
    // their JSON text.
    if (value.is_number_float()) {
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", value.get<double>());
        return text;
    }
    return value.dump();
}

Ogre::Vector3 PointOf(const std::array<double, 3>& p)
{
    return Ogre::Vector3(float(p[0]), float(p[1]), float(p[2]));
}

// One point has no size to frame: it is framed with its neighbourhood, a
// tenth of its tile.
constexpr float kPointShare = 0.1f;

} // namespace

Selection::Selection(vexa::GltfScene& scene, Ogre::SceneManager* sceneManager, Ogre::Viewport* viewport,
                     std::ostream& out)
    : m_scene(scene), m_sceneManager(sceneManager), m_viewport(viewport), m_out(out), m_tint(sceneManager, viewport)
{
}

void Selection::PickAt(int x, int y)
{
    // A point outside the picture leaves the present selection as it is, whereas a miss inside it
    // clears the marking below.
    if (x < 0 || y < 0 || x >= m_viewport->getActualWidth() || y >= m_viewport->getActualHeight())
        return;
    const vexa::ScenePick pick = m_scene.Pick(m_viewport, x, y);
    m_hit = PickHit{pick.hit, pick.entity, pick.node, pick.layer, pick.feature};
    m_properties = pick.properties.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json::parse(pick.properties);
    m_featureBox = pick.featureBox;
    ++m_changes;
    // m_hit must be set by now: Picked looks the object up by its entity name, and Mark reads the
    // feature from it.
    Mark(Picked());
    m_out << PickLine(x, y, m_hit, m_properties) << std::endl;
}

// The object of the pick's entity name, if the scene has one.
Ogre::MovableObject* Selection::Picked() const
{
    if (!m_hit.hit)
        return nullptr;
    if (m_sceneManager->hasEntity(m_hit.entity))
        return m_sceneManager->getEntity(m_hit.entity);
    if (m_sceneManager->hasManualObject(m_hit.entity))
        return m_sceneManager->getManualObject(m_hit.entity);
    return nullptr;
}

void Selection::Mark(Ogre::MovableObject* object)
{
    // The old node is unmarked through its pointer, so it must still exist here; ForgetIfGone
    // drops the pointer first when it does not.
    if (m_marked)
        m_marked->showBoundingBox(false);
    m_object = object;
    m_marked = object ? object->getParentSceneNode() : nullptr;
    // The box is shown for the whole node, while the object's index among the attached ones is
    // kept, because Rebuilt finds its successor by that place.
    if (m_marked) {
        m_marked->showBoundingBox(true);
        for (unsigned short i = 0; i < m_marked->numAttachedObjects(); ++i)
            if (m_marked->getAttachedObject(i) == object)
                m_placeOnNode = i;
    }
    // Without an object the feature is -1, whatever m_hit still says, as Release keeps m_hit.
    m_tint.Show(object, object ? m_hit.feature : -1);
}

std::string Selection::Describe() const
{
    if (!m_hit.hit)
        return {};
    const std::string& name = m_hit.node.empty() ? m_hit.entity : m_hit.node;
    std::string words = "selected " + name;
    // A root node's object node and its layer have the same name.
    if (!m_hit.layer.empty() && m_hit.layer != name)
        words += " (" + m_hit.layer + ")";
    if (m_hit.feature >= 0)
        words += " feature " + std::to_string(m_hit.feature);
    return words;
}

std::vector<std::pair<std::string, std::string>> Selection::Lines() const
{
    if (!m_hit.hit)
        return {};
    std::vector<std::pair<std::string, std::string>> lines = {{"node", m_hit.node.empty() ? m_hit.entity : m_hit.node},
                                                              {"layer", m_hit.layer}};
    if (m_hit.feature >= 0)
        lines.emplace_back("feature", std::to_string(m_hit.feature));
    // Properties are null when the pick had none, and then no lines are added for them.
    if (m_properties.is_object())
        for (const auto& [name, value] : m_properties.items())
            lines.emplace_back(name, PanelValue(value));
    return lines;
}

void Selection::Clear()
{
    Mark(nullptr);
    m_hit = PickHit();
    m_properties = nullptr;
    m_featureBox.reset();
    ++m_changes;
}

// Unlike Clear, this keeps m_hit, the properties and m_placeOnNode, which Restore needs to find
// the object again.
void Selection::Release()
{
    Mark(nullptr);
}

// Content built anew has new entities (the engine names them) on object
// nodes of the same names: the object at the same place on its node.
Ogre::MovableObject* Selection::Rebuilt() const
{
    if (m_hit.node.empty() || !m_sceneManager->hasSceneNode(m_hit.node))
        return nullptr;
    Ogre::SceneNode* node = m_sceneManager->getSceneNode(m_hit.node);
    // Fewer objects on the node than before means the place may be gone; null then makes Restore
    // clear the selection.
    return m_placeOnNode < node->numAttachedObjects() ? node->getAttachedObject(m_placeOnNode) : nullptr;
}

void Selection::Restore()
{
    if (!m_hit.hit)
        return;
    if (Ogre::MovableObject* object = Rebuilt()) {
        // The new entity's name replaces the old one, or Picked would look for a name that no
        // longer exists and ForgetIfGone would drop the selection.
        m_hit.entity = object->getName();
        Mark(object);
    } else {
        Clear();
    }
}

void Selection::ForgetIfGone()
{
    // The stored pointer is only compared with what the name finds now, not followed, since its
    // object may be destroyed.
    if (!m_object || Picked() == m_object)
        return;
    // Both pointers and the tint are dropped before Clear, whose Mark(nullptr) would otherwise
    // call into a node that may be gone.
    m_marked = nullptr;
    m_object = nullptr;
    m_tint.Forget();
    Clear();
}

Ogre::AxisAlignedBox Selection::Bounds() const
{
    if (!m_marked)
        return Ogre::AxisAlignedBox::BOX_NULL;
    // Brings the node's box up to date now, rather than relying on the last frame drawn.
    m_marked->_updateBounds();
    const Ogre::AxisAlignedBox node = m_marked->_getWorldAABB();
    if (!m_featureBox)
        return node;
    Ogre::AxisAlignedBox feature(PointOf(m_featureBox->min), PointOf(m_featureBox->max));
    // In a node 10 units wide, a point gets half of 5 * 0.1, that is 0.5 to each side: a box 1
    // unit wide around it.
    if (feature.getMinimum() == feature.getMaximum() && node.isFinite()) {
        const Ogre::Vector3 half = node.getHalfSize() * kPointShare;
        feature.setExtents(feature.getCenter() - half, feature.getCenter() + half);
    }
    return feature;
}

} // namespace viewer
