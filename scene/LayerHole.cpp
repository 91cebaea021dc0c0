// Marking a layer's objects as holes, or returning them to the main queue.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "scene/LayerDisplay.h"
#include "scene/LayerLookup.h"
#include "scene/MovableKinds.h"
#include "meshes/RenderQueues.h"

#include <OgreSceneNode.h>

void ApplyLayerHole(Ogre::SceneNode* node, bool hole)
{
    const std::uint8_t queue = hole ? RenderQueueHole : RenderQueueMain;
    for (Ogre::MovableObject* object : node->getAttachedObjects())
        if (object && (IsEntity(*object) || IsManualObject(*object)))
            object->setRenderQueueGroup(queue);
    for (Ogre::Node* child : node->getChildren())
        if (auto* childNode = dynamic_cast<Ogre::SceneNode*>(child))
            ApplyLayerHole(childNode, hole);
}

bool CCreateGLTFObj::SetLayerObjHole(const CString& layerPath, bool hole)
{
    Ogre::SceneNode* layer = FindExistingLayer(layerPath);
    if (!layer)
        return false;
    ApplyLayerHole(layer, hole);
    return true;
}
