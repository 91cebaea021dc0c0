/*
 * Runs the engine session behind the viewer: the constructor starts it, with a screen window if
 * asked, and SetUpScene adds the ambient light, the sun and the hole cutter. After that
 * RenderFrame draws and ReadRgb copies the pixels out; RenderRgb does both in that order. Failures
 * caught during the start become a ViewerError with the engine's exit code.
 */
#include "HostEngine.h"

#include "ExitCodes.h"

#include "window/ScreenWindow.h"

#include "VexaMultiSys/VexaMultiSys.h"

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

#include <OgreRenderWindow.h>

#include <cstdlib>

namespace viewer {

// The shader cache variable is set without overwriting, so a value already in the environment
// stays. It has to be set before the session starts, since the driver may read it then.
HostEngine::HostEngine(int width, int height, const std::array<float, 3>& background, Ogre::LogListener* messages,
                       bool allImageFormats, bool onScreen)
    : m_width(width), m_height(height)
{
    // The viewer writes nothing but its PNG: no engine log file, no driver
    // shader cache in the user's home.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    vexahost::SessionOptions options;
    options.width = static_cast<unsigned>(width);
    options.height = static_cast<unsigned>(height);
    options.windowTitle = "vexa-gltf-view";
    options.cameraName = "ViewerCamera";
    // More image formats, and formats told by their first bytes.
    options.freeImage = allImageFormats;
    options.logListener = messages;
    if (onScreen) {
        // Created before the session, because the callback opens the window through m_screen. The
        // callback captures this engine and must not be called after it is gone.
        m_screen = std::make_unique<ScreenWindow>();
        options.createWindow = [this](Ogre::Root& root, unsigned w, unsigned h) {
            return m_screen->Open(root, w, h, "vexa-gltf-view");
        };
    }
    try {
        m_session = std::make_unique<vexahost::HostSession>(options);
    } catch (const vexahost::SessionError& e) {
        throw ViewerError(kExitEngine, std::string("the engine did not start: ") + e.what());
    }
    // Holds a copy of the description, because the exception is destroyed when its handler ends.
    // Success returns from inside the try, so the code after it runs on failure alone.
    std::string failure;
    try {
        SetUpScene(background);
        return;
    } catch (const Ogre::Exception& e) {
        failure = e.getDescription();
    }
    // The session stops once the engine's exception is gone.
    m_session.reset();
    throw ViewerError(kExitEngine, "the engine did not start: " + failure);
}

HostEngine::~HostEngine() = default;

void HostEngine::SetUpScene(const std::array<float, 3>& background)
{
    Ogre::SceneManager* scene = m_session->scene;
    scene->setAmbientLight(Ogre::ColourValue(0.3f, 0.3f, 0.3f));
    m_session->camera->setAutoAspectRatio(true);
    m_session->viewport->setBackgroundColour(Ogre::ColourValue(background[0], background[1], background[2]));

    Ogre::Light* sun = scene->createLight("SunLight");
    sun->setType(Ogre::Light::LT_DIRECTIONAL);
    // The library reads the sun's own direction, so it is set on the light.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    sun->setDirection(Ogre::Vector3(-0.4f, -1.0f, -0.6f).normalisedCopy());
#pragma GCC diagnostic pop
    scene->getRootSceneNode()->attachObject(sun);
    // Comes last: if any step here throws, m_holes is still empty when the constructor drops the
    // session, and no cutter is left listening on a destroyed scene.
    m_holes = std::make_unique<HoleCutter>(scene);
}

void HostEngine::ReleaseLibrary()
{
    // The library is notified before the session clears its context, not after.
    VexaHostNotifyRelease();
    m_session->ClearContext();
}

int HostEngine::Width() const
{
    // The window's real size wins over the requested one, which serves while there is no session
    // or window.
    return m_session && m_session->window ? int(m_session->window->getWidth()) : m_width;
}

int HostEngine::Height() const
{
    return m_session && m_session->window ? int(m_session->window->getHeight()) : m_height;
}

std::vector<std::uint8_t> HostEngine::RenderRgb()
{
    RenderFrame();
    return ReadRgb();
}

void HostEngine::RenderFrame()
{
    m_session->root->renderOneFrame();
}

std::vector<std::uint8_t> HostEngine::ReadRgb()
{
    // Tightly packed rows of three bytes, so 640 x 480 takes 921600. The factors are widened
    // before multiplying to keep the product out of int range trouble.
    std::vector<std::uint8_t> rgb(static_cast<size_t>(Width()) * static_cast<size_t>(Height()) * 3);
    // PF_BYTE_RGB puts red first in memory whatever the machine's byte order.
    m_session->ReadPixels(Ogre::PF_BYTE_RGB, rgb.data());
    return rgb;
}

} // namespace viewer
