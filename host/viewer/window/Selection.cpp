#include "Selection.h"

#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace viewer {

namespace {

// The node the picked object hangs on.
Ogre::SceneNode* NodeOf(Ogre::SceneManager* scene, const PickHit& hit)
{
    if (scene->hasEntity(hit.entity))
        return scene->getEntity(hit.entity)->getParentSceneNode();
    if (scene->hasManualObject(hit.entity))
        return scene->getManualObject(hit.entity)->getParentSceneNode();
    return nullptr;
}

} // namespace

Selection::Selection(Ogre::SceneManager* scene, Ogre::Camera* camera, std::ostream& out)
    : m_scene(scene), m_camera(camera), m_out(out)
{
}

void Selection::PickAt(int x, int y, int width, int height)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    m_hit = Pick(m_scene, m_camera, width, height, {{x, y}}).front();
    Mark(m_hit.hit ? NodeOf(m_scene, m_hit) : nullptr);
    m_out << PickLine(x, y, m_hit) << std::endl;
}

void Selection::Mark(Ogre::SceneNode* node)
{
    if (m_marked)
        m_marked->showBoundingBox(false);
    m_marked = node;
    if (m_marked)
        m_marked->showBoundingBox(true);
}

std::string Selection::Describe() const
{
    if (!m_hit.hit)
        return {};
    std::string words = "selected " + (m_hit.node.empty() ? m_hit.entity : m_hit.node);
    if (!m_hit.layer.empty())
        words += " (" + m_hit.layer + ")";
    if (m_hit.feature >= 0)
        words += " feature " + std::to_string(m_hit.feature);
    return words;
}

void Selection::Clear()
{
    Mark(nullptr);
    m_hit = PickHit();
}

Ogre::AxisAlignedBox Selection::Bounds() const
{
    if (!m_marked)
        return Ogre::AxisAlignedBox::BOX_NULL;
    m_marked->_updateBounds();
    return m_marked->_getWorldAABB();
}

} // namespace viewer
