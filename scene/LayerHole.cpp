// Marking a layer's objects as holes, or returning them to the main queue.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "meshes/RenderQueues.h"
#include "scene/LayerLookup.h"
#include "scene/MovableKinds.h"
#include "scene/NodeWalk.h"

namespace {

// Every entity and manual object of the node and the nodes below it goes
// into the hole queue, or back into the main queue.
void ApplyLayerHole(Ogre::SceneNode* node, bool hole)
{
    const std::uint8_t queue = hole ? RenderQueueHole : RenderQueueMain;
    ForEachSceneNode(node, [queue](Ogre::SceneNode* each) {
        for (Ogre::MovableObject* object : each->getAttachedObjects())
            if (object && (IsEntity(*object) || IsManualObject(*object)))
                object->setRenderQueueGroup(queue);
    });
}

} // namespace

bool CCreateGLTFObj::SetLayerObjHole(const CString& layerPath, bool hole)
{
    Ogre::SceneNode* layer = FindExistingLayer(layerPath);
    if (!layer)
        return false;
    ApplyLayerHole(layer, hole);
    return true;
}
