// Showing and hiding a layer with everything below it.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "scene/LayerLookup.h"

#include <OgreSceneNode.h>

bool CCreateGLTFObj::SetLayerVisible(const CString& layerPath, bool visible)
{
    Ogre::SceneNode* layer = FindExistingLayer(layerPath);
    if (!layer)
        return false;
    layer->setVisible(visible, true);
    return true;
}
