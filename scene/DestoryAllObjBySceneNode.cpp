// Teardown of what entity placement put into the scene: the objects of one
// object node or of a whole layer, one named object, or a layer with its
// nodes. Mesh resources stay with the mesh manager.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/ChildPosition.h"
#include "frame/SceneContext.h"
#include "scene/LayerLookup.h"
#include "scene/ObjectRemoval.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

bool CCreateGLTFObj::DestoryAllObjBySceneNode(const CString& layerPath, const CString& nodeName)
{
    Ogre::SceneManager* scene = ContextSceneManager();
    Ogre::SceneNode* objectNode = scene ? FindObjectNode(layerPath, nodeName) : nullptr;
    if (!objectNode)
        return false;
    DestroyAttachedObjects(scene, objectNode);
    return true;
}

bool CCreateGLTFObj::DestoryAllObjBySceneNode(const CString& layerPath)
{
    Ogre::SceneManager* scene = ContextSceneManager();
    Ogre::SceneNode* layer = scene ? FindExistingLayer(layerPath) : nullptr;
    if (!layer)
        return false;
    DestroyAttachedObjects(scene, layer);
    return true;
}

bool CCreateGLTFObj::DestoryAllObjBySceneNode(const CString& layerPath, const CString& nodeName,
                                              const CString& objectName)
{
    Ogre::SceneManager* scene = ContextSceneManager();
    Ogre::SceneNode* objectNode = scene ? FindObjectNode(layerPath, nodeName) : nullptr;
    if (!objectNode)
        return false;
    DestroyNamedObject(objectNode, scene, objectName);
    return true;
}

bool CCreateGLTFObj::DestoryAllObjBySceneNodeEx(const CString& layerPath)
{
    Ogre::SceneManager* scene = ContextSceneManager();
    Ogre::SceneNode* layer = scene ? FindExistingLayer(layerPath) : nullptr;
    if (!layer)
        return false;
    DestroyAttachedObjects(scene, layer);
    ForgetChildPositions(*layer);
    layer->removeAndDestroyAllChildren();
    DetachFromParent(layer);
    scene->destroySceneNode(layer);
    return true;
}
