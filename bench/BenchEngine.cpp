#include "BenchEngine.h"

#include "VexaMultiSys/VexaMultiSys.h"

#include <OgreCamera.h>
#include <OgreLogManager.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

#include <GL/gl.h>

#ifndef VEXA_OGRE_PLUGIN_DIR
#error "VEXA_OGRE_PLUGIN_DIR must name OGRE's plugin folder"
#endif

namespace vexabench {

namespace {

Ogre::LogManager* g_logManager = nullptr;

void LoadPlugin(Ogre::Root& root, const char* name)
{
    root.loadPlugin(std::string(VEXA_OGRE_PLUGIN_DIR) + "/" + name);
}

} // namespace

BenchEngine& BenchEngine::Get()
{
    static BenchEngine engine;
    return engine;
}

void BenchEngine::Start()
{
    // Engine messages go to a file, so that the benchmark tables stay readable.
    g_logManager = new Ogre::LogManager();
    g_logManager->createLog("ogre-bench.log", true, false, false);

    root = new Ogre::Root("", "", "");
    LoadPlugin(*root, "RenderSystem_GL");
    LoadPlugin(*root, "Codec_STBI");
    root->setRenderSystem(root->getRenderSystemByName("OpenGL Rendering Subsystem"));
    root->initialise(false);

    Ogre::NameValuePairList params;
    params["hidden"] = "true";
    params["vsync"] = "false";
    window = root->createRenderWindow("vexa-bench", kWidth, kHeight, false, &params);
    window->setAutoUpdated(true);

    scene = root->createSceneManager();
    camera = scene->createCamera("BenchCamera");
    cameraNode = scene->getRootSceneNode()->createChildSceneNode("BenchCameraNode");
    cameraNode->attachObject(camera);
    viewport = window->addViewport(camera);
    viewport->setBackgroundColour(Ogre::ColourValue::Black);
    camera->setAspectRatio(static_cast<float>(kWidth) / kHeight);
    camera->setNearClipDistance(0.1f);
    camera->setFarClipDistance(1000.0f);
    LookAtOrigin(10.0f);
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    HandOverContext();
}

void BenchEngine::Stop()
{
    if (!root)
        return;
    // The library lets go of the meshes it keeps before the engine goes.
    VexaHostNotifyRelease();
    void* none[11] = {};
    VexaHostSetRenderContext(none);
    ClearScene();
    window->removeAllViewports();
    scene->destroyAllCameras();
    root->destroySceneManager(scene);
    delete root;
    root = nullptr;
    delete g_logManager;
    g_logManager = nullptr;
}

void BenchEngine::HandOverContext()
{
    void* values[11] = {};
    values[0] = root;
    values[2] = scene;
    values[3] = static_cast<Ogre::RenderTarget*>(window);
    VexaHostSetRenderContext(values);
}

void BenchEngine::ClearScene()
{
    Ogre::SceneNode* top = scene->getRootSceneNode();
    cameraNode->detachObject(camera);
    top->removeChild(cameraNode);
    top->removeAndDestroyAllChildren();
    top->detachAllObjects();
    scene->destroyAllEntities();
    scene->destroyAllManualObjects();
    scene->destroyAllInstanceManagers();
    top->addChild(cameraNode);
    cameraNode->attachObject(camera);
}

void BenchEngine::LookAtOrigin(float distance)
{
    camera->setProjectionType(Ogre::PT_PERSPECTIVE);
    camera->setFOVy(Ogre::Degree(45.0f));
    cameraNode->setPosition(0, 0, distance);
    cameraNode->setOrientation(Ogre::Quaternion::IDENTITY);
}

void BenchEngine::RenderFrame()
{
    root->renderOneFrame();
    FinishGpuWork();
}

void BenchEngine::FinishGpuWork()
{
    // The engine's GL context is current on this thread.
    glFinish();
}

} // namespace vexabench
