// The host's side of an engine session, shared by the host programs of this
// repository (the viewer, the test harness, the benchmarks): it starts OGRE
// with the GL render system on a hidden window, a scene manager, a camera on
// its own node and a viewport, hands the render context to the library
// through the stand-in host, and takes it back and shuts the engine down in
// the order the library needs.
#pragma once

#if defined(_WIN32)
#  if defined(VEXA_HOSTSESSION_BUILD)
#    define VEXA_HOSTSESSION_API __declspec(dllexport)
#  else
#    define VEXA_HOSTSESSION_API __declspec(dllimport)
#  endif
#else
#  define VEXA_HOSTSESSION_API __attribute__((visibility("default")))
#endif

#include <OgrePixelFormat.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace Ogre {
class Camera;
class LogListener;
class LogManager;
class RenderWindow;
class Root;
class SceneManager;
class SceneNode;
class Viewport;
}

namespace vexahost {

// What a started session holds; all null before the start and after the stop.
struct SessionObjects {
    Ogre::Root* root = nullptr;
    Ogre::RenderWindow* window = nullptr;
    Ogre::SceneManager* scene = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::SceneNode* cameraNode = nullptr;
    Ogre::Viewport* viewport = nullptr;
};

struct SessionOptions {
    unsigned width = 256;
    unsigned height = 256;
    std::string windowTitle = "vexa-host";
    std::string cameraName = "HostCamera";
    // Where the engine's log goes; empty: no log file at all.
    std::string logFile;
    // Hears every engine message from the start. It is attached before the
    // engine starts its worker threads, which log without a lock, and must
    // outlive the session.
    Ogre::LogListener* logListener = nullptr;
    // Also load the FreeImage codec when the engine has it.
    bool freeImage = false;
    // Makes the window to render into once the engine is initialised (an
    // on-screen window of a host's own toolkit); empty: a hidden window.
    std::function<Ogre::RenderWindow*(Ogre::Root& root, unsigned width, unsigned height)> createWindow;
};

// The engine did not start; the message is the engine's own.
class VEXA_HOSTSESSION_API SessionError : public std::runtime_error {
public:
    explicit SessionError(const std::string& message) : std::runtime_error(message) {}
};

class VEXA_HOSTSESSION_API HostSession : public SessionObjects {
public:
    // Starts the engine and hands the context over. When the start fails,
    // whatever was started is shut down again and SessionError carries the
    // engine's message.
    explicit HostSession(const SessionOptions& options);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // The engine's FreeImage codecs (more image formats, told by their first
    // bytes), when they are installed; once. Also after the start.
    void LoadFreeImage();

    // Root, scene manager and window to every registered listener.
    void HandOverContext();
    // A context of eleven nulls.
    void ClearContext();

    // Removes every scene node and movable object but the camera and its node.
    void ClearScene();

    // The window's content in the given format, top row first.
    void ReadPixels(Ogre::PixelFormat format, void* out) const;

    unsigned Width() const { return m_width; }
    unsigned Height() const { return m_height; }

private:
    void Start(const SessionOptions& options);
    void Stop();

    unsigned m_width;
    unsigned m_height;
    Ogre::LogManager* m_log = nullptr;
    Ogre::LogListener* m_logListener = nullptr;
    bool m_freeImageLoaded = false;
};

} // namespace vexahost
