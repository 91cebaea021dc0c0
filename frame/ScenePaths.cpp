#include "frame/ScenePaths.h"

#include "frame/ChildPosition.h"
#include "frame/EngineString.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>

CString LayerNodeName(const CString& layerPath)
{
    CString name(layerPath);
    name.Replace('/', '\\');
    return name;
}

Ogre::SceneNode* FindChildNode(Ogre::SceneNode* parent, const CString& childName)
{
    return FindChildByEngineName(parent, ToEngine(childName));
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

Ogre::SceneNode* ResolveLayerNode(Ogre::SceneNode* root, const CString& layerPath, LayerResolution mode)
{
    if (!root)
        return nullptr;
    if (layerPath.IsEmpty())
        return mode == LayerResolution::FindOrFail ? nullptr : root;
    // Converted once for the search and, where it comes to that, the new
    // node; the same name as LayerNodeName gives.
    Ogre::String name = ToEngine(layerPath);
    std::replace(name.begin(), name.end(), '/', '\\');
    if (Ogre::SceneNode* layer = FindChildByEngineName(root, name))
        return layer;
    switch (mode) {
    case LayerResolution::FindOrCreate:
        return CreateChildByEngineName(root, name);
    case LayerResolution::FindOrRoot:
        return root;
    case LayerResolution::FindOrFail:
        break;
    }
    return nullptr;
}
