#include "SceneLayers.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>

namespace viewer {

namespace {

// Whether the layer shows now (--hide-layer may have hidden it): the
// library hides a layer's objects with it.
bool ShowsFirstObject(const Ogre::SceneNode& node)
{
    if (!node.getAttachedObjects().empty())
        return node.getAttachedObjects().front()->getVisible();
    for (const Ogre::Node* child : node.getChildren())
        if (child->numChildren() > 0 || !static_cast<const Ogre::SceneNode*>(child)->getAttachedObjects().empty())
            return ShowsFirstObject(*static_cast<const Ogre::SceneNode*>(child));
    return true;
}

} // namespace

// A layer is a node under the root with object nodes below it; its name is
// the layer path with '\' for '/'.
SceneLayers::SceneLayers(Ogre::SceneManager* scene)
{
    for (Ogre::Node* child : scene->getRootSceneNode()->getChildren()) {
        if (child->numChildren() == 0)
            continue;
        std::string path = child->getName();
        std::replace(path.begin(), path.end(), '\\', '/');
        m_paths.push_back(path);
        m_visible.push_back(ShowsFirstObject(*static_cast<Ogre::SceneNode*>(child)));
    }
}

bool SceneLayers::Set(size_t index, bool visible)
{
    if (!CCreateGLTFObj::SetLayerVisible(CString(m_paths[index]), visible))
        return false;
    m_visible[index] = visible;
    return true;
}

void SceneLayers::ShowAsBefore()
{
    for (size_t i = 0; i < m_paths.size(); ++i)
        CCreateGLTFObj::SetLayerVisible(CString(m_paths[i]), m_visible[i]);
}

bool SceneLayers::Toggle(size_t index)
{
    return index < m_paths.size() && Set(index, !m_visible[index]);
}

bool SceneLayers::Hide(const std::string& path)
{
    const auto found = std::find(m_paths.begin(), m_paths.end(), path);
    return found != m_paths.end() && Set(size_t(found - m_paths.begin()), false);
}

} // namespace viewer
