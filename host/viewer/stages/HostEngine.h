// The viewer in the host's role: it owns OGRE (root, hidden window, scene
// manager, camera, viewport and the light "SunLight"; objects marked as
// holes cut through what lies behind them), hands the render
// context to the library through the stand-in host, and takes the context
// back and shuts the engine down in the order the library needs.
#pragma once

#include "HoleCutter.h"
#include "HostSession.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace viewer {

class ScreenWindow;

class HostEngine {
public:
    // `messages`, when given, hears the engine's log from its start on.
    // Without `allImageFormats` the FreeImage codecs wait for AddImageFormats.
    // With `onScreen` the engine renders into a visible window of its
    // application helpers (--window) instead of a hidden one.
    HostEngine(int width, int height, const std::array<float, 3>& background, Ogre::LogListener* messages = nullptr,
               bool allImageFormats = true, bool onScreen = false);
    ~HostEngine();
    HostEngine(const HostEngine&) = delete;
    HostEngine& operator=(const HostEngine&) = delete;

    // The FreeImage codecs beside the engine's own (their start costs some
    // 130M instructions, so a model without images goes without them).
    void AddImageFormats() { m_session->LoadFreeImage(); }

    // Renders one frame and reads it back as RGB, top row first.
    std::vector<std::uint8_t> RenderRgb();
    // The same in two steps, for frames that are not all read back.
    void RenderFrame();
    std::vector<std::uint8_t> ReadRgb();

    // What a stop does first, for a process that ends without stopping the
    // engine: the library lets go of what it keeps, then the context is
    // taken back. Nothing may use the engine afterwards.
    void ReleaseLibrary();

    // The size the engine draws at now: its window's, which a user may resize.
    int Width() const;
    int Height() const;

    Ogre::SceneManager* Scene() const { return m_session->scene; }
    Ogre::Camera* Camera() const { return m_session->camera; }
    Ogre::SceneNode* CameraNode() const { return m_session->cameraNode; }
    Ogre::Viewport* Viewport() const { return m_session->viewport; }
    Ogre::RenderWindow* Window() const { return m_session->window; }
    // The visible window's events; null without `onScreen`.
    ScreenWindow* Screen() const { return m_screen.get(); }

private:
    void SetUpScene(const std::array<float, 3>& background);

    int m_width;
    int m_height;
    // Made before the session, whose root renders into its window.
    std::unique_ptr<ScreenWindow> m_screen;
    std::unique_ptr<vexahost::HostSession> m_session;
    // Queue 62 drawn as holes; goes before the session's scene manager.
    std::unique_ptr<HoleCutter> m_holes;
};

} // namespace viewer
