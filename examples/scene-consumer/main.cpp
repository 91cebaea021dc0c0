// A host's frame loop on the scene library: the engine started by the host
// session, a model and then a tileset opened into its scene, updated for a
// camera that moves towards them, rendered, and closed. Exits 0 when each
// showed on screen and the scene afterwards holds what it held before.
//
// vexa-scene-consumer MODEL.gltf TILESET.json
#include <VexaGltfScene/GltfScene.h>
#include <VexaHostSession/HostSession.h>

#include <OgreCamera.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

std::set<std::string> Inventory(Ogre::SceneManager& scene)
{
    std::set<std::string> names;
    for (Ogre::Node* child : scene.getRootSceneNode()->getChildren())
        names.insert("node " + child->getName());
    for (const auto& entity : scene.getMovableObjects("Entity"))
        names.insert("entity " + entity.first);
    for (Ogre::ResourceManager* manager : {static_cast<Ogre::ResourceManager*>(Ogre::MeshManager::getSingletonPtr()),
                                           static_cast<Ogre::ResourceManager*>(Ogre::MaterialManager::getSingletonPtr()),
                                           static_cast<Ogre::ResourceManager*>(Ogre::TextureManager::getSingletonPtr())})
        for (auto resources = manager->getResourceIterator(); resources.hasMoreElements(); resources.moveNext())
            names.insert(manager->getResourceType() + " " + resources.peekNextValue()->getName());
    return names;
}

// Pixels that differ from the background.
size_t Covered(const vexahost::HostSession& session)
{
    std::vector<unsigned char> rgb(size_t(session.Width()) * session.Height() * 3);
    session.ReadPixels(Ogre::PF_BYTE_RGB, rgb.data());
    size_t covered = 0;
    for (size_t i = 0; i < rgb.size(); i += 3)
        covered += rgb[i] > 40 || rgb[i + 1] > 40 || rgb[i + 2] > 40;
    return covered;
}

// Flies from `far` to `near` (both looking at the origin), updating and
// rendering each frame; true when the content covers the last frame.
bool FlyIn(vexahost::HostSession& session, vexa::GltfScene& scene, const Ogre::Vector3& far, const Ogre::Vector3& near)
{
    vexa::SceneUpdateCounts counts;
    const int frames = 30;
    for (int frame = 0; frame <= frames + 10; ++frame) {
        const float t = frame >= frames ? 1.0f : float(frame) / frames;
        session.cameraNode->setPosition(far + (near - far) * t);
        session.cameraNode->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
        counts = scene.Update(session.camera, session.viewport);
        session.root->renderOneFrame();
        if (frame >= frames && counts.loading == 0)
            break;
    }
    std::printf("  selected %zu, loaded %zu, failed %zu, %llu bytes held\n", counts.selected, counts.loaded,
                counts.failed, static_cast<unsigned long long>(counts.bytesHeld));
    return Covered(session) > 500 && counts.failed == 0;
}

bool Show(vexahost::HostSession& session, const std::string& input, const Ogre::Vector3& far, const Ogre::Vector3& near)
{
    const std::set<std::string> before = Inventory(*session.scene);
    vexa::GltfScene scene(session.scene);
    const vexa::SceneResult opened = scene.Open(input);
    if (!opened) {
        std::printf("%s: %s\n", input.c_str(), opened.message.c_str());
        return false;
    }
    std::printf("%s\n", input.c_str());
    const bool shown = FlyIn(session, scene, far, near);
    scene.Close();
    const bool restored = Inventory(*session.scene) == before;
    std::printf("  %s, %s\n", shown ? "shown" : "NOT SHOWN", restored ? "scene restored" : "SCENE NOT RESTORED");
    return shown && restored;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vexa-scene-consumer MODEL.gltf TILESET.json\n");
        return 1;
    }
    vexahost::SessionOptions options;
    options.width = 320;
    options.height = 240;
    try {
        vexahost::HostSession session(options);
        session.viewport->setBackgroundColour(Ogre::ColourValue(0.05f, 0.05f, 0.05f));
        session.camera->setNearClipDistance(0.05f);
        session.camera->setFarClipDistance(50000.0f);
        session.camera->setAutoAspectRatio(true);
        const bool model = Show(session, argv[1], {8, 6, 10}, {1.5f, 1.2f, 2.0f});
        const bool tileset = Show(session, argv[2], {0, 8000, 1}, {0, 450, 450});
        return model && tileset ? 0 : 1;
    } catch (const vexahost::SessionError& e) {
        std::fprintf(stderr, "the engine did not start: %s\n", e.what());
        return 1;
    }
}
