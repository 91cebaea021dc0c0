// What one build put into the engine, so that it can be taken out again
// through the library's teardown: the layer nodes it added under the root,
// and the meshes, materials and textures it created. Programs are not
// among them: they are named by their text and shared by every model of
// the process that uses the same text.
#pragma once

#include <OgreResourceGroupManager.h>

#include <string>
#include <vector>

namespace Ogre {
class SceneManager;
}

namespace vexascene {

struct BuiltContent {
    std::vector<std::string> layers; // layer node names, usable as layer paths
    std::vector<std::string> meshes;
    std::vector<std::string> materials;
    std::vector<std::string> textures;
};

// Records, while it lives, what a build adds: resources as the engine
// announces them, layers by the root's children before and after.
class BuildRecorder : public Ogre::ResourceGroupListener {
public:
    explicit BuildRecorder(Ogre::SceneManager& scene);
    ~BuildRecorder() override;
    BuildRecorder(const BuildRecorder&) = delete;
    BuildRecorder& operator=(const BuildRecorder&) = delete;

    void resourceCreated(const Ogre::ResourcePtr& resource) override;
    void resourceRemove(const Ogre::ResourcePtr& resource) override;

    // What was added so far (layers: compared with the start now).
    BuiltContent Finish();

private:
    Ogre::SceneManager& m_scene;
    std::vector<std::string> m_layersBefore;
    BuiltContent m_built;
};

// Takes the content out: each layer with everything under it, then each
// mesh, material and texture by name, through the library's operations.
void TakeOut(const BuiltContent& content);

// Shows or hides every layer of the content.
void ShowLayers(const BuiltContent& content, bool visible);

} // namespace vexascene
