// The on-screen window of --window: made and fed by the engine's own
// application helpers (OgreBites' SDL context), on the root the viewer's
// engine session owns, so that the library renders into it as into the
// hidden window of PNG mode.
#pragma once

#include <OGRE/Bites/OgreApplicationContext.h>

#include <string>

namespace viewer {

// The application helpers make a folder of their own in the user's cache
// when they start; the viewer writes nothing but what it is asked to, so
// they start with a cache folder that goes again at once.
class PassingCacheFolder {
protected:
    PassingCacheFolder();
    void Remove();

private:
    std::string m_folder;
    std::string m_before;
    bool m_hadBefore = false;
};

class ScreenWindow : private PassingCacheFolder, private OgreBites::ApplicationContext {
public:
    ScreenWindow();
    ~ScreenWindow() override;
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    // Called once by the engine session, after the engine is initialised.
    Ogre::RenderWindow* Open(Ogre::Root& root, unsigned width, unsigned height, const std::string& title);

    // Input of the window from now on goes to `listener` (not owned).
    void Listen(OgreBites::InputListener* listener);
    void StopListening(OgreBites::InputListener* listener);

    // Hands every pending window event to the listeners; true once the
    // window was closed.
    bool Poll();

    void SetTitle(const std::string& title);

private:
    OgreBites::NativeWindowPair m_window{nullptr, nullptr};
};

} // namespace viewer
