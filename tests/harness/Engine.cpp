#include "Engine.h"

#include "VexaMultiSys/VexaMultiSys.h"

#include <OgreCamera.h>
#include <OgreConfigFile.h>
#include <OgreImage.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

#include <cmath>
#include <cstdlib>
#include <iostream>

#ifndef VEXA_OGRE_PLUGIN_DIR
#error "VEXA_OGRE_PLUGIN_DIR must name OGRE's plugin folder"
#endif

namespace vexatest {

namespace {

Ogre::LogManager* g_logManager = nullptr;

void LoadPlugin(Ogre::Root& root, const char* name)
{
    root.loadPlugin(std::string(VEXA_OGRE_PLUGIN_DIR) + "/" + name);
}

} // namespace

Ogre::ColourValue Frame::At(int x, int y) const
{
    const size_t at = (static_cast<size_t>(y) * width + x) * 4;
    return Ogre::ColourValue(rgba[at] / 255.0f, rgba[at + 1] / 255.0f, rgba[at + 2] / 255.0f, rgba[at + 3] / 255.0f);
}

int Frame::Channel(int x, int y, int channel) const
{
    return rgba[(static_cast<size_t>(y) * width + x) * 4 + channel];
}

bool Near(const Ogre::ColourValue& a, const Ogre::ColourValue& b, float tolerance)
{
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

int Frame::CountMatching(const Ogre::ColourValue& colour, float tolerance) const
{
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            count += Near(At(x, y), colour, tolerance) ? 1 : 0;
    return count;
}

int Frame::CountDiffering(const Ogre::ColourValue& colour, float tolerance) const
{
    return width * height - CountMatching(colour, tolerance);
}

bool Frame::SavePng(const std::string& path) const
{
    try {
        Ogre::Image image;
        image.loadDynamicImage(const_cast<std::uint8_t*>(rgba.data()), width, height, 1, Ogre::PF_BYTE_RGBA);
        image.save(path);
        return true;
    } catch (const Ogre::Exception& e) {
        std::cerr << "could not save " << path << ": " << e.getDescription() << "\n";
        return false;
    }
}

Engine& Engine::Get()
{
    static Engine engine;
    return engine;
}

void Engine::Start()
{
    // A silent log: engine messages go to a file beside the test, not the console.
    g_logManager = new Ogre::LogManager();
    g_logManager->createLog("ogre-test.log", true, false, false);

    root = new Ogre::Root("", "", "");
    LoadPlugin(*root, "RenderSystem_GL");
    LoadPlugin(*root, "Codec_STBI");
    if (const char* codecs = std::getenv("VEXA_TEST_FREEIMAGE"); codecs && *codecs == '1')
        LoadPlugin(*root, "Codec_FreeImage");

    Ogre::RenderSystem* rs = root->getRenderSystemByName("OpenGL Rendering Subsystem");
    root->setRenderSystem(rs);
    root->initialise(false);

    Ogre::NameValuePairList params;
    params["hidden"] = "true";
    params["vsync"] = "false";
    window = root->createRenderWindow("vexa-test", kWidth, kHeight, false, &params);
    window->setAutoUpdated(true);

    scene = root->createSceneManager();
    camera = scene->createCamera("TestCamera");
    cameraNode = scene->getRootSceneNode()->createChildSceneNode("TestCameraNode");
    cameraNode->attachObject(camera);
    viewport = window->addViewport(camera);
    viewport->setBackgroundColour(Ogre::ColourValue::Black);
    UseOrthographicView();
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    HandOverContext();
}

void Engine::Stop()
{
    if (!root)
        return;
    // The library lets go of the meshes it keeps before the engine goes.
    VexaHostNotifyRelease();
    ClearContext();
    ClearScene();
    if (window)
        window->removeAllViewports();
    scene->destroyAllCameras();
    root->destroySceneManager(scene);
    delete root;
    root = nullptr;
    delete g_logManager;
    g_logManager = nullptr;
}

void Engine::HandOverContext()
{
    void* values[11] = {};
    values[0] = root;
    values[2] = scene;
    values[3] = static_cast<Ogre::RenderTarget*>(window);
    VexaHostSetRenderContext(values);
}

void Engine::ClearContext()
{
    void* values[11] = {};
    VexaHostSetRenderContext(values);
}

void Engine::ClearScene()
{
    if (!scene)
        return;
    Ogre::SceneNode* top = scene->getRootSceneNode();
    cameraNode->detachObject(camera);
    top->removeChild(cameraNode);
    top->removeAndDestroyAllChildren();
    top->detachAllObjects();
    scene->destroyAllEntities();
    scene->destroyAllManualObjects();
    scene->destroyAllBillboardSets();
    scene->destroyAllLights();
    top->addChild(cameraNode);
    cameraNode->attachObject(camera);
}

void Engine::UseOrthographicView(float halfExtent)
{
    camera->setProjectionType(Ogre::PT_ORTHOGRAPHIC);
    camera->setOrthoWindow(2.0f * halfExtent, 2.0f * halfExtent);
    camera->setNearClipDistance(0.1f);
    camera->setFarClipDistance(100.0f);
    cameraNode->setPosition(0, 0, 10);
    cameraNode->setOrientation(Ogre::Quaternion::IDENTITY);
}

void Engine::SetBackground(const Ogre::ColourValue& colour)
{
    viewport->setBackgroundColour(colour);
}

Frame Engine::Render()
{
    root->renderOneFrame();
    Frame frame;
    frame.width = static_cast<int>(window->getWidth());
    frame.height = static_cast<int>(window->getHeight());
    frame.rgba.resize(static_cast<size_t>(frame.width) * frame.height * 4);
    Ogre::PixelBox box(frame.width, frame.height, 1, Ogre::PF_BYTE_RGBA, frame.rgba.data());
    window->copyContentsToMemory(Ogre::Box(0, 0, frame.width, frame.height), box, Ogre::RenderTarget::FB_AUTO);
    return frame;
}

Ogre::Vector2 Engine::WorldToPixel(const Ogre::Vector3& world) const
{
    const Ogre::Vector3 ndc = camera->getProjectionMatrix() * (camera->getViewMatrix() * world);
    return Ogre::Vector2((ndc.x * 0.5f + 0.5f) * window->getWidth(), (0.5f - ndc.y * 0.5f) * window->getHeight());
}

void EngineTest::SetUp()
{
    Engine& e = Engine::Get();
    e.ClearScene();
    e.UseOrthographicView();
    e.SetBackground(Ogre::ColourValue::Black);
    e.HandOverContext();
}

void EngineTest::TearDown()
{
    Engine::Get().ClearScene();
}

namespace {

class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override { Engine::Get().Start(); }
    void TearDown() override { Engine::Get().Stop(); }
};

} // namespace

} // namespace vexatest

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new vexatest::EngineEnvironment());
    return RUN_ALL_TESTS();
}
