// Moving an existing object node to a new placement.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/SceneContext.h"
#include "frame/ScenePaths.h"
#include "meshes/NodePlacement.h"

bool CCreateGLTFObj::UpdateEntity(const AcGePoint3d& /*insertionPoint*/, const CString& layerPath,
                                  const CString& nodeName, const AcGeMatrix3d& transform)
{
    Ogre::SceneNode* root = ContextRootNode();
    if (!root)
        return false;
    Ogre::SceneNode* layer = ResolveLayerNode(root, layerPath, LayerResolution::FindOrRoot);
    Ogre::SceneNode* node = FindChildNode(layer, nodeName);
    // A missing object node is no error: there is simply nothing to move, and
    // the transform never reaches the engine.
    if (!node)
        return true;
    // Only a transform the engine can hold moves the node.
    const std::optional<NodePlacement> placement = PlacementOf(transform);
    if (!placement)
        return false;
    ReplaceNodePlacement(node, *placement);
    return true;
}
