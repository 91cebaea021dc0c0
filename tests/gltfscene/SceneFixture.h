// A host's frame loop around the scene library: the harness's engine with a
// perspective camera, and what the scene manager holds, to tell whether a
// closed scene left it as it was.
#pragma once

#include "Engine.h"

#include <VexaGltfScene/GltfScene.h>

#include <OgreCamera.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

namespace vexatest {

// Names of everything a scene can add: root children, entities, meshes,
// materials and textures.
inline std::set<std::string> SceneInventory(Ogre::SceneManager& scene)
{
    std::set<std::string> names;
    for (Ogre::Node* child : scene.getRootSceneNode()->getChildren())
        names.insert("node " + child->getName());
    for (const auto& entity : scene.getMovableObjects("Entity"))
        names.insert("entity " + entity.first);
    for (auto* manager : std::initializer_list<Ogre::ResourceManager*>{
             Ogre::MeshManager::getSingletonPtr(), Ogre::MaterialManager::getSingletonPtr(),
             Ogre::TextureManager::getSingletonPtr()})
        for (auto resources = manager->getResourceIterator(); resources.hasMoreElements(); resources.moveNext())
            names.insert(manager->getResourceType() + " " + resources.peekNextValue()->getName());
    return names;
}

class GltfSceneTest : public EngineTest {
protected:
    // Perspective, 45 degrees, at `eye` looking at `target`.
    void LookFrom(const Ogre::Vector3& eye, const Ogre::Vector3& target, float farClip = 100000.0f)
    {
        Ogre::Camera& camera = *engine().camera;
        camera.setProjectionType(Ogre::PT_PERSPECTIVE);
        camera.setFOVy(Ogre::Degree(45));
        camera.setNearClipDistance(farClip / 100000.0f);
        camera.setFarClipDistance(farClip);
        camera.setAspectRatio(1.0f);
        engine().cameraNode->setPosition(eye);
        engine().cameraNode->lookAt(target, Ogre::Node::TS_WORLD);
    }

    vexa::SceneUpdateCounts UpdateAndRender(vexa::GltfScene& scene, Frame* frame = nullptr)
    {
        const vexa::SceneUpdateCounts counts = scene.Update(engine().camera, engine().viewport);
        const Frame rendered = engine().Render();
        if (frame)
            *frame = rendered;
        return counts;
    }

    // Updates until nothing selected is loading; tiles read by workers
    // arrive in their own time, so it waits a little between updates.
    vexa::SceneUpdateCounts Settle(vexa::GltfScene& scene, int updates = 20000)
    {
        vexa::SceneUpdateCounts counts;
        for (int i = 0; i < updates; ++i) {
            counts = UpdateAndRender(scene);
            if (counts.loading == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return counts;
    }

    Ogre::ColourValue background{0.1f, 0.1f, 0.1f};
};

} // namespace vexatest
