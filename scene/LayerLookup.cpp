/*
 * Both lookups start at the context's root node and differ in what a missing layer resolves to:
 * failure, or the root itself.
 */
#include "scene/LayerLookup.h"

#include "frame/SceneContext.h"
#include "frame/ScenePaths.h"

Ogre::SceneNode* FindExistingLayer(const CString& layerPath)
{
    return ResolveLayerNode(ContextRootNode(), layerPath, LayerResolution::FindOrFail);
}

Ogre::SceneNode* FindObjectNode(const CString& layerPath, const CString& nodeName)
{
    Ogre::SceneNode* layer = ResolveLayerNode(ContextRootNode(), layerPath, LayerResolution::FindOrRoot);
    return FindChildNode(layer, nodeName);
}
