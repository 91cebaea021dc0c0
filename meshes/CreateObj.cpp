// A complete manual object in one call, left in the scene under the node
// "GLTF".
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/EngineString.h"
#include "frame/SceneContext.h"
#include "frame/ScenePaths.h"
#include "meshes/ManualSection.h"

#include <OgreManualObject.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace {

const char* const kManualObjectNodeName = "GLTF";

Ogre::SceneNode* ManualObjectNode(Ogre::SceneNode* root)
{
    // Looked up first, so that repeated calls share one node under the root instead of adding
    // another each time.
    if (Ogre::SceneNode* node = FindChildNode(root, kManualObjectNodeName))
        return node;
    return CreateNamedChild(root, kManualObjectNodeName);
}

Ogre::ManualObject* NewManualObject(Ogre::SceneManager* scene, const CString& name)
{
    // Without a given name the engine generates one, which CreateObj reads back from the object.
    return name.IsEmpty() ? scene->createManualObject() : scene->createManualObject(ToEngine(name));
}

} // namespace

// An object already known by name counts as success, and the vertices, indices and material passed
// with it are then not looked at.
bool CCreateGLTFObj::CreateObj(const PositionDataArray& vertices, const IndexArray& indices,
                               const AcGePoint3d& basePoint, const CString& materialName, CString& objectName)
{
    Ogre::SceneManager* scene = ContextSceneManager();
    if (!scene)
        return false;
    // Creation is idempotent per name: an existing object stays as it is.
    if (!objectName.IsEmpty() && scene->hasManualObject(ToEngine(objectName)))
        return true;
    Ogre::SceneNode* root = scene->getRootSceneNode();
    // Checked before anything is created, so that a refused section leaves neither a new node nor
    // an empty object in the scene.
    if (!root || !IsSoundSection(vertices, indices, basePoint))
        return false;

    Ogre::SceneNode* node = ManualObjectNode(root);
    Ogre::ManualObject* object = NewManualObject(scene, objectName);
    if (!object)
        return false;
    WriteManualSection(object, vertices, indices, basePoint, materialName);
    node->attachObject(object);
    // Only a generated name is written back; a name the caller gave stays as it was.
    if (objectName.IsEmpty())
        objectName = FromEngine(object->getName());
    return true;
}
