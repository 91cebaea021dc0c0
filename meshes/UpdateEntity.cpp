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
    const std::optional<DecomposedTransform> placement = PlacementOf(transform);
    if (!placement)
        return false;
    Ogre::SceneNode* layer = ResolveLayerNode(root, layerPath, LayerResolution::FindOrRoot);
    // A missing object node is no error: there is simply nothing to move.
    if (Ogre::SceneNode* node = FindChildNode(layer, nodeName))
        ReplaceNodePlacement(node, *placement);
    return true;
}
