/*
 * Tracks what one build adds to the engine and undoes it later. Resources are recorded as they
 * appear, through the resource group manager's listener callbacks, while layers are found by
 * comparing the names under the root before and after. Both end up as plain names, which the
 * teardown and visibility functions hand to the library one by one. A recorder therefore has to
 * exist before the build starts and be asked for its result once the build is over.
 */
#include "BuiltContent.h"

#include <VexaOgreAppGLTF/CreateGLTFObj.h>

#include <OgreResourceManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>

namespace vexascene {

namespace {

std::vector<std::string> RootChildren(Ogre::SceneManager& scene)
{
    std::vector<std::string> names;
    for (Ogre::Node* child : scene.getRootSceneNode()->getChildren())
        names.push_back(child->getName());
    // std::set_difference in Finish needs both of its ranges sorted alike.
    std::sort(names.begin(), names.end());
    return names;
}

// Points into `built`, or is null for a resource type that is not tracked, which both callbacks
// then skip.
std::vector<std::string>* ListOf(BuiltContent& built, const Ogre::ResourcePtr& resource)
{
    const Ogre::String& type = resource->getCreator()->getResourceType();
    if (type == "Mesh")
        return &built.meshes;
    if (type == "Material")
        return &built.materials;
    if (type == "Texture")
        return &built.textures;
    return nullptr;
}

} // namespace

BuildRecorder::BuildRecorder(Ogre::SceneManager& scene) : m_scene(scene), m_layersBefore(RootChildren(scene))
{
    Ogre::ResourceGroupManager::getSingleton().addResourceGroupListener(this);
}

BuildRecorder::~BuildRecorder()
{
    // The manager holds a bare pointer to this object, so it has to be gone from there before the
    // object is.
    Ogre::ResourceGroupManager::getSingleton().removeResourceGroupListener(this);
}

void BuildRecorder::resourceCreated(const Ogre::ResourcePtr& resource)
{
    if (std::vector<std::string>* list = ListOf(m_built, resource))
        list->push_back(resource->getName());
}

void BuildRecorder::resourceRemove(const Ogre::ResourcePtr& resource)
{
    // Made and dropped again during the build (a texture replaced by its
    // resampled copy): nothing to take out later.
    if (std::vector<std::string>* list = ListOf(m_built, resource))
        list->erase(std::remove(list->begin(), list->end(), resource->getName()), list->end());
}

BuiltContent BuildRecorder::Finish()
{
    const std::vector<std::string> after = RootChildren(m_scene);
    // Emptied first so that a second call compares anew instead of appending to the earlier
    // answer. With A and C before and A, B and C now, the layers are just B.
    m_built.layers.clear();
    std::set_difference(after.begin(), after.end(), m_layersBefore.begin(), m_layersBefore.end(),
                        std::back_inserter(m_built.layers));
    return m_built;
}

void TakeOut(const BuiltContent& content)
{
    // Users go before what they use: the entities under the layers use the meshes, meshes refer to
    // materials, and materials to textures.
    for (const std::string& layer : content.layers)
        CCreateGLTFObj::DestoryAllObjBySceneNodeEx(CString(layer));
    for (const std::string& mesh : content.meshes)
        CCreateGLTFObj::DestoryMesh(CString(mesh));
    for (const std::string& material : content.materials)
        CCreateGLTFObj::DestoryMaterial(CString(material));
    for (const std::string& texture : content.textures)
        CCreateGLTFObj::DestoryTexture(CString(texture));
}

void ShowLayers(const BuiltContent& content, bool visible)
{
    for (const std::string& layer : content.layers)
        CCreateGLTFObj::SetLayerVisible(CString(layer), visible);
}

} // namespace vexascene
