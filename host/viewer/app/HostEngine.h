// The viewer in the host's role: it owns OGRE (root, hidden window, scene
// manager, camera, viewport and the light "SunLight"), hands the render
// context to the library through the stand-in host, and takes the context
// back and shuts the engine down in the order the library needs.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Ogre {
class Camera;
class Light;
class LogManager;
class RenderWindow;
class Root;
class SceneManager;
class SceneNode;
class Viewport;
}

namespace viewer {

class HostEngine {
public:
    HostEngine(int width, int height, const std::array<float, 3>& background);
    ~HostEngine();
    HostEngine(const HostEngine&) = delete;
    HostEngine& operator=(const HostEngine&) = delete;

    // Renders one frame and reads it back as RGB, top row first.
    std::vector<std::uint8_t> RenderRgb();

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    Ogre::SceneManager* Scene() const { return m_scene; }
    Ogre::Camera* Camera() const { return m_camera; }
    Ogre::SceneNode* CameraNode() const { return m_cameraNode; }

private:
    void Start(const std::array<float, 3>& background);
    void HandOverContext();
    void Shutdown();

    int m_width;
    int m_height;
    Ogre::LogManager* m_log = nullptr;
    Ogre::Root* m_root = nullptr;
    Ogre::RenderWindow* m_window = nullptr;
    Ogre::SceneManager* m_scene = nullptr;
    Ogre::Camera* m_camera = nullptr;
    Ogre::SceneNode* m_cameraNode = nullptr;
    Ogre::Viewport* m_viewport = nullptr;
};

} // namespace viewer
