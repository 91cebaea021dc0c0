/*
 * Brings up a hidden OpenGL window with one scene, camera and sun, publishes their pointers to the
 * library, and reads rendered frames back as bytes. Construction runs the whole start sequence,
 * ending with the handover of the context, so an engine that exists is ready to render. Teardown
 * reverses this: the library releases its resources and loses the context while the engine is
 * still alive, and only then do the scene, the root and the log go.
 */
#include "HostEngine.h"

#include "ExitCodes.h"

#include "VexaMultiSys/VexaMultiSys.h"

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreLogManager.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

#include <cstdlib>

#ifndef VEXA_OGRE_PLUGIN_DIR
#error "VEXA_OGRE_PLUGIN_DIR must name OGRE's plugin folder"
#endif

namespace viewer {

namespace {

const char* kRenderSystem = "OpenGL Rendering Subsystem";

std::string PluginPath(const char* name)
{
    return std::string(VEXA_OGRE_PLUGIN_DIR) + "/" + name;
}

} // namespace

HostEngine::HostEngine(int width, int height, const std::array<float, 3>& background)
    : m_width(width), m_height(height)
{
    try {
        Start(background);
    } catch (const Ogre::Exception& e) {
        // The destructor does not run for an object whose constructor threw, so what Start had
        // already made is released here before the error is passed on as a ViewerError.
        Shutdown();
        throw ViewerError(kExitEngine, "the engine did not start: " + e.getDescription());
    }
}

HostEngine::~HostEngine()
{
    Shutdown();
}

void HostEngine::Start(const std::array<float, 3>& background)
{
    // The viewer writes nothing but its PNG: no engine log file, no driver
    // shader cache in the user's home.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    // Created before the root, because Ogre::Root makes a log manager of its own when none exists.
    // The last argument of createLog suppresses the log file.
    m_log = new Ogre::LogManager();
    m_log->createLog("vexa-gltf-view", true, false, true);

    m_root = new Ogre::Root("", "", "");
    m_root->loadPlugin(PluginPath("RenderSystem_GL"));
    m_root->loadPlugin(PluginPath("Codec_STBI"));
    try {
        // More image formats, and formats told by their first bytes.
        m_root->loadPlugin(PluginPath("Codec_FreeImage"));
    } catch (const Ogre::Exception&) {
    }
    // The render system registers itself when its plugin loads, so this lookup has to come after
    // loadPlugin.
    Ogre::RenderSystem* renderSystem = m_root->getRenderSystemByName(kRenderSystem);
    if (!renderSystem)
        throw ViewerError(kExitEngine, std::string("the engine has no ") + kRenderSystem);
    m_root->setRenderSystem(renderSystem);
    // False means no automatic window; the one below is created by hand with its hidden and vsync
    // settings.
    m_root->initialise(false);

    Ogre::NameValuePairList params;
    params["hidden"] = "true";
    params["vsync"] = "false";
    m_window = m_root->createRenderWindow("vexa-gltf-view", static_cast<unsigned>(m_width),
                                          static_cast<unsigned>(m_height), false, &params);
    m_window->setAutoUpdated(true);

    m_scene = m_root->createSceneManager();
    m_scene->setAmbientLight(Ogre::ColourValue(0.3f, 0.3f, 0.3f));
    m_camera = m_scene->createCamera("ViewerCamera");
    m_cameraNode = m_scene->getRootSceneNode()->createChildSceneNode("ViewerCameraNode");
    m_cameraNode->attachObject(m_camera);
    // Set before the viewport is added, so the camera takes its aspect ratio from the viewport:
    // 800x600 gives 4/3.
    m_camera->setAutoAspectRatio(true);
    m_viewport = m_window->addViewport(m_camera);
    m_viewport->setBackgroundColour(Ogre::ColourValue(background[0], background[1], background[2]));

    Ogre::Light* sun = m_scene->createLight("SunLight");
    sun->setType(Ogre::Light::LT_DIRECTIONAL);
    // The library reads the sun's own direction, so it is set on the light.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    sun->setDirection(Ogre::Vector3(-0.4f, -1.0f, -0.6f).normalisedCopy());
#pragma GCC diagnostic pop
    m_scene->getRootSceneNode()->attachObject(sun);

    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    HandOverContext();
}

void HostEngine::HandOverContext()
{
    void* values[11] = {};
    values[0] = m_root;
    values[2] = m_scene;
    // The array holds untyped pointers, so the conversion to the RenderTarget base must happen
    // here; a reader of the slot cannot adjust the address afterwards. Slots not assigned stay
    // null.
    values[3] = static_cast<Ogre::RenderTarget*>(m_window);
    VexaHostSetRenderContext(values);
}

std::vector<std::uint8_t> HostEngine::RenderRgb()
{
    m_root->renderOneFrame();
    std::vector<std::uint8_t> rgb(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 3);
    // The box is only a view over the vector: the copy below writes straight into rgb, tightly
    // packed at three bytes a pixel, 1,440,000 bytes for 800x600. The vector must therefore keep
    // its size until the copy is done.
    Ogre::PixelBox box(static_cast<Ogre::uint32>(m_width), static_cast<Ogre::uint32>(m_height), 1, Ogre::PF_BYTE_RGB,
                       rgb.data());
    m_window->copyContentsToMemory(Ogre::Box(0, 0, static_cast<Ogre::uint32>(m_width),
                                             static_cast<Ogre::uint32>(m_height)),
                                   box, Ogre::RenderTarget::FB_AUTO);
    return rgb;
}

// Runs from the destructor and from a failed constructor, so each pointer may still be null and is
// tested before use.
void HostEngine::Shutdown()
{
    if (m_root) {
        // The library lets go of what it keeps before the engine goes; then
        // the context is taken back so that nothing reaches a dead engine.
        VexaHostNotifyRelease();
        void* empty[11] = {};
        VexaHostSetRenderContext(empty);
        if (m_scene) {
            m_scene->clearScene();
            m_scene->destroyAllCameras();
        }
        if (m_window)
            m_window->removeAllViewports();
        if (m_scene)
            m_root->destroySceneManager(m_scene);
        delete m_root;
    }
    m_root = nullptr;
    m_scene = nullptr;
    m_window = nullptr;
    // Deleted after the root, which may still log while it shuts down.
    delete m_log;
    m_log = nullptr;
}

} // namespace viewer
