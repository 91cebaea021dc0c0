#include "scene/ObjectRemoval.h"

#include "frame/EngineString.h"
#include "scene/NodeWalk.h"

#include <OgreMovableObject.h>
#include <OgreSceneManager.h>

namespace {

void RemoveMovableObject(Ogre::SceneManager* sceneManager, Ogre::MovableObject* object)
{
    object->detachFromParent();
    sceneManager->destroyMovableObject(object);
}

void DestroyObjectsOf(Ogre::SceneManager* sceneManager, Ogre::SceneNode* node)
{
    // The engine keeps a node's objects in a vector and fills the gap left by
    // a detached object with the last one, so walking forward while removing
    // would skip objects. Walking from the back only ever moves objects that
    // have been passed already.
    const Ogre::SceneNode::ObjectMap& objects = node->getAttachedObjects();
    for (size_t index = objects.size(); index-- > 0;) {
        if (index >= objects.size())
            continue; // destroying an object took others of the node with it
        if (Ogre::MovableObject* object = objects[index])
            RemoveMovableObject(sceneManager, object);
    }
}

} // namespace

void DestroyAttachedObjects(Ogre::SceneManager* sceneManager, Ogre::SceneNode* node)
{
    ForEachSceneNode(node, [sceneManager](Ogre::SceneNode* each) { DestroyObjectsOf(sceneManager, each); });
}

void DestroyNamedObject(Ogre::SceneNode* node, Ogre::SceneManager* sceneManager, const CString& objectName)
{
    for (Ogre::MovableObject* object : node->getAttachedObjects()) {
        if (!object || FromEngine(object->getName()).CompareNoCase(objectName) != 0)
            continue;
        RemoveMovableObject(sceneManager, object);
        return;
    }
}
