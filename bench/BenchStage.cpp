/*
 * Creates a separate scene manager with its own camera through the shared engine's root, so the
 * engine must be started first.
 */
#include "BenchStage.h"

#include "BenchEngine.h"

#include <OgreCamera.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneManagerEnumerator.h>

namespace vexabench {

Stage NewStage(const std::string& name)
{
    Stage stage;
    stage.scene = BenchEngine::Get().root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME,
                                                              name);
    stage.camera = stage.scene->createCamera(name + "Camera");
    Ogre::SceneNode* node = stage.scene->getRootSceneNode()->createChildSceneNode();
    node->attachObject(stage.camera);
    // A new node faces down -Z, so no rotation is needed; at distance 14 and 45 degrees the view
    // is about 11.6 units high at the origin.
    node->setPosition(0, 0, 14);
    stage.camera->setAspectRatio(static_cast<float>(BenchEngine::kWidth) / BenchEngine::kHeight);
    stage.camera->setNearClipDistance(0.1f);
    stage.camera->setFarClipDistance(100.0f);
    stage.camera->setFOVy(Ogre::Degree(45.0f));
    return stage;
}

} // namespace vexabench
