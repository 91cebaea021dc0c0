#include "frame/ScenePaths.h"

#include "frame/ChildPosition.h"
#include "frame/EngineString.h"
#include "frame/ModuleState.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <utility>

CString LayerNodeName(const CString& layerPath)
{
    CString name(layerPath);
    name.Replace('/', '\\');
    return name;
}

Ogre::SceneNode* FindChildNode(Ogre::SceneNode* parent, const CString& childName)
{
    return FindChildByEngineName(parent, EngineName(childName).Get());
}

Ogre::SceneNode* FindChildByEngineName(Ogre::SceneNode* parent, const Ogre::String& childName)
{
    if (!parent)
        return nullptr;
    // Node names are unique in the whole scene manager, so its name index
    // finds the node at once; a scan of the parent's children would grow
    // with the size of the layer.
    try {
        Ogre::SceneManager* scene = parent->getCreator();
        if (!scene)
            return nullptr;
        // One search of the index rather than a check and a fetch: in a
        // large drawing each search is a walk through memory out of cache.
        Ogre::SceneNode* node = scene->getSceneNode(childName, false);
        return node && node->getParent() == parent ? node : nullptr;
    } catch (...) {
        return nullptr;
    }
}

Ogre::SceneNode* CreateNamedChild(Ogre::SceneNode* parent, const CString& childName)
{
    return CreateChildByEngineName(parent, ToEngine(childName));
}

Ogre::SceneNode* CreateChildByEngineName(Ogre::SceneNode* parent, const Ogre::String& childName)
{
    Ogre::SceneNode* child =
        parent->createChildSceneNode(childName, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    RememberPositionAsLastChild(child);
    return child;
}

namespace {

// The engine's name of the layer node of a non-empty path, LayerNodeName's
// up to the path's first NUL. A host places the objects of one layer one
// after another, so the name of the last path is kept: made again for every
// call, the copy and the '/' replaced cost a quarter of what a placement's
// lookups take beyond the engine's own searches.
const Ogre::String& LayerEngineName(const CString& layerPath)
{
    LayerNameRecord& last = GetModuleState().lastLayerName;
    if (layerPath.Raw() != last.path) {
        Ogre::String name = ToEngine(layerPath);
        std::replace(name.begin(), name.end(), '/', '\\');
        last.path = layerPath.Raw();
        last.name = std::move(name);
    }
    return last.name;
}

} // namespace

Ogre::SceneNode* ResolveLayerNode(Ogre::SceneNode* root, const CString& layerPath, LayerResolution mode)
{
    if (!root)
        return nullptr;
    if (layerPath.IsEmpty())
        return mode == LayerResolution::FindOrFail ? nullptr : root;
    const Ogre::String& name = LayerEngineName(layerPath);
    if (Ogre::SceneNode* layer = FindChildByEngineName(root, name))
        return layer;
    switch (mode) {
    case LayerResolution::FindOrCreate: {
        // A copy: the kept name is the next call's, whatever the engine runs
        // while it makes the node.
        const Ogre::String newName(name);
        return CreateChildByEngineName(root, newName);
    }
    case LayerResolution::FindOrRoot:
        return root;
    case LayerResolution::FindOrFail:
        break;
    }
    return nullptr;
}
