#include "Selection.h"

#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cstdio>

namespace viewer {

namespace {

// The object picked.
Ogre::MovableObject* ObjectOf(Ogre::SceneManager* scene, const PickHit& hit)
{
    if (!hit.hit)
        return nullptr;
    if (scene->hasEntity(hit.entity))
        return scene->getEntity(hit.entity);
    if (scene->hasManualObject(hit.entity))
        return scene->getManualObject(hit.entity);
    return nullptr;
}

// A value as short as a panel's line wants it: texts as they are, numbers
// to six digits.
std::string PanelValue(const nlohmann::ordered_json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_float()) {
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", value.get<double>());
        return text;
    }
    return value.dump();
}

} // namespace

Selection::Selection(Ogre::SceneManager* scene, Ogre::Camera* camera, std::ostream& out, FeatureLookups lookups)
    : m_scene(scene), m_camera(camera), m_out(out), m_lookups(std::move(lookups))
{
}

void Selection::PickAt(int x, int y, int width, int height)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    m_hit = Pick(m_scene, m_camera, width, height, {{x, y}}).front();
    m_properties = m_lookups.properties ? m_lookups.properties(m_hit) : nullptr;
    ++m_changes;
    Mark(ObjectOf(m_scene, m_hit));
    m_out << PickLine(x, y, m_hit, m_properties) << std::endl;
}

void Selection::Mark(Ogre::MovableObject* object)
{
    if (m_marked)
        m_marked->showBoundingBox(false);
    m_marked = object ? object->getParentSceneNode() : nullptr;
    if (m_marked)
        m_marked->showBoundingBox(true);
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
    ++m_changes;
}

Ogre::AxisAlignedBox Selection::Bounds() const
{
    if (!m_marked)
        return Ogre::AxisAlignedBox::BOX_NULL;
    const FeatureBox feature = m_lookups.box && m_hit.feature >= 0 ? m_lookups.box(m_hit) : FeatureBox();
    // A feature of one point is framed by its tile's node.
    if (!feature.empty && feature.min != feature.max)
        return Ogre::AxisAlignedBox(Ogre::Vector3(float(feature.min[0]), float(feature.min[1]), float(feature.min[2])),
                                    Ogre::Vector3(float(feature.max[0]), float(feature.max[1]), float(feature.max[2])));
    m_marked->_updateBounds();
    return m_marked->_getWorldAABB();
}

} // namespace viewer
