#include "WindowStart.h"

#include "SceneOpening.h"

#include "stages/CameraFit.h"

#include "window/ScreenWindow.h"

#include <OgreRoot.h>

#include <chrono>
#include <thread>

namespace viewer {

namespace {

// Frames paced as the window's, ten seconds of them at most: a tileset
// over a slow server opens on what has come by then.
constexpr int kMostFirstFrames = 600;
constexpr auto kFirstFrame = std::chrono::milliseconds(16);

// Escape quits while the first tiles come, as it quits the window later;
// heard for as long as this lives.
class QuitKey : public OgreBites::InputListener {
public:
    explicit QuitKey(ScreenWindow& screen) : m_screen(screen) { m_screen.Listen(this); }
    ~QuitKey() override { m_screen.StopListening(this); }
    QuitKey(const QuitKey&) = delete;
    QuitKey& operator=(const QuitKey&) = delete;

    bool keyPressed(const OgreBites::KeyboardEvent& evt) override
    {
        m_pressed = m_pressed || evt.keysym.sym == OgreBites::SDLK_ESCAPE;
        return m_pressed;
    }
    bool Pressed() const { return m_pressed; }

private:
    ScreenWindow& m_screen;
    bool m_pressed = false;
};

// Drawn and polled frame after frame, so that the window repaints and can
// be closed while tiles arrive; false once it was closed.
bool WaitForFirstTiles(vexa::GltfScene& scene, HostEngine& engine)
{
    vexa::SceneUpdateCounts counts = scene.Update(engine.Camera(), engine.Viewport());
    // Refused as a picture refuses it, for the tiles the opening view selects.
    Require(scene.CheckStyledTiles());
    ScreenWindow& screen = *engine.Screen();
    const QuitKey quit(screen);
    for (int frame = 0; counts.loading > 0 && frame < kMostFirstFrames; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        if (screen.Poll() || quit.Pressed())
            return false;
        Ogre::Root::getSingleton().renderOneFrame();
        std::this_thread::sleep_until(start + kFirstFrame);
        counts = scene.Update(engine.Camera(), engine.Viewport());
    }
    return true;
}

} // namespace

bool FitToFirstTiles(const Options& options, vexa::GltfScene& scene, HostEngine& engine)
{
    const vexa::SceneInputKind kind = vexa::InputKindOf(options.input);
    if (kind == vexa::SceneInputKind::Tile)
        Require(scene.CheckStyledTiles());
    if (kind != vexa::SceneInputKind::Tileset)
        return true;
    if (!WaitForFirstTiles(scene, engine))
        return false;
    if (options.camera != "fit")
        return true;
    const vexa::SceneContent content = scene.Content();
    FrameScenePoints({content.outline.begin(), content.outline.end()}, engine, options.input, ViewRequestOf(options));
    scene.Update(engine.Camera(), engine.Viewport());
    return true;
}

} // namespace viewer
