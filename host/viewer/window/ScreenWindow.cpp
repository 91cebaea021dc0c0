#include "ScreenWindow.h"

#include <OgreRenderWindow.h>
#include <OgreRoot.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>

namespace viewer {

namespace {

constexpr const char* kCacheVariable = "XDG_CACHE_HOME";

} // namespace

PassingCacheFolder::PassingCacheFolder()
{
    if (const char* before = std::getenv(kCacheVariable)) {
        m_before = before;
        m_hadBefore = true;
    }
    const std::filesystem::path base = std::filesystem::temp_directory_path() / "vexa-gltf-view-XXXXXX";
    std::string pattern = base.string();
    if (mkdtemp(pattern.data())) {
        m_folder = pattern;
        setenv(kCacheVariable, m_folder.c_str(), 1);
    }
}

void PassingCacheFolder::Remove()
{
    if (m_folder.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
    if (m_hadBefore)
        setenv(kCacheVariable, m_before.c_str(), 1);
    else
        unsetenv(kCacheVariable);
    m_folder.clear();
}

ScreenWindow::ScreenWindow() : OgreBites::ApplicationContext("vexa-gltf-view")
{
    Remove();
}

// The root belongs to the engine session, which destroys the render window
// with it before this goes; the context only forgets it, and SDL lets go of
// its window and of what it holds beside (its bus connection).
ScreenWindow::~ScreenWindow()
{
    mWindows.clear();
    mInputListeners.clear();
    mRoot = nullptr;
    SDL_Quit();
}

Ogre::RenderWindow* ScreenWindow::Open(Ogre::Root& root, unsigned width, unsigned height, const std::string& title)
{
    mRoot = &root;
    Ogre::NameValuePairList params;
    params["vsync"] = "false";
    params["FSAA"] = "0";
    m_window = createWindow(title, width, height, params);
    return m_window.render;
}

void ScreenWindow::Listen(OgreBites::InputListener* listener)
{
    addInputListener(m_window.native, listener);
}

void ScreenWindow::StopListening(OgreBites::InputListener* listener)
{
    removeInputListener(m_window.native, listener);
}

bool ScreenWindow::Poll()
{
    pollEvents();
    return mRoot && mRoot->endRenderingQueued();
}

void ScreenWindow::SetTitle(const std::string& title)
{
    if (m_window.native)
        SDL_SetWindowTitle(m_window.native, title.c_str());
}

} // namespace viewer
