#include "WindowRun.h"

#include "Playback.h"
#include "ScreenWindow.h"
#include "WindowControls.h"
#include "WindowPanels.h"

#include "stages/DisplayOptions.h"
#include "stages/PngFile.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

namespace viewer {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrameBudget = std::chrono::milliseconds(16); // about 60 frames a second at most
constexpr auto kTitleEvery = std::chrono::milliseconds(500);

// What the scene shows: the world boxes of its entities and manual objects.
Ogre::AxisAlignedBox ShownBounds(Ogre::SceneManager* scene)
{
    scene->getRootSceneNode()->_update(true, false);
    Ogre::AxisAlignedBox box;
    for (const char* type : {Ogre::EntityFactory::FACTORY_TYPE_NAME.c_str(),
                             Ogre::ManualObjectFactory::FACTORY_TYPE_NAME.c_str()}) {
        for (const auto& named : scene->getMovableObjects(type))
            if (named.second->isInScene() && named.second->isVisible())
                box.merge(named.second->getWorldBoundingBox(true));
    }
    return box;
}

// Screenshot N beside the output: model.png gives model-1.png, model-2.png…
std::string ScreenshotPath(const std::string& output, int number)
{
    std::filesystem::path path(output);
    const std::string name = path.stem().string() + "-" + std::to_string(number) + ".png";
    return (path.parent_path() / name).string();
}

std::string Coordinates(const Ogre::Vector3& v)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.9g,%.9g,%.9g", double(v.x), double(v.y), double(v.z));
    return text;
}

// The camera's pose goes with the picture, so that PNG mode can take the
// same one (--camera-position, --camera-target).
// The picture is the scene's alone: drawn once more without the panels.
void WriteScreenshot(Ogre::RenderWindow* window, const std::string& path, const Ogre::Camera& camera,
                     const OrbitCamera& orbit)
{
    const unsigned width = window->getWidth(), height = window->getHeight();
    std::vector<std::uint8_t> rgb(size_t(width) * height * 3);
    Ogre::PixelBox box(width, height, 1, Ogre::PF_BYTE_RGB, rgb.data());
    Ogre::Viewport* viewport = window->getViewport(0);
    viewport->setOverlaysEnabled(false);
    window->update(false);
    window->copyContentsToMemory(Ogre::Box(0, 0, width, height), box, Ogre::RenderTarget::FB_AUTO);
    viewport->setOverlaysEnabled(true);
    WritePng(path, rgb, int(width), int(height));
    std::cerr << "wrote " << path << " (camera at " << Coordinates(camera.getDerivedPosition()) << ", looking at "
              << Coordinates(orbit.Pivot()) << ")\n";
}

struct FrameTimes {
    long frames = 0;
    double totalMs = 0, lastMs = 0, slowestMs = 0;

    void Add(double ms)
    {
        ++frames;
        totalMs += ms;
        lastMs = ms;
        slowestMs = std::max(slowestMs, ms);
    }
    double MeanMs() const { return frames ? totalMs / double(frames) : 0.0; }
};

std::string Title(const Options& options, const std::string& summary, const std::string& selected,
                  const FrameTimes& times)
{
    char figures[96];
    std::snprintf(figures, sizeof figures, " - %.1f ms a frame (%.0f fps)", times.lastMs,
                  times.lastMs > 0 ? 1000.0 / times.lastMs : 0.0);
    return "vexa-gltf-view: " + std::filesystem::path(options.input).filename().string() +
           (summary.empty() ? "" : " - " + summary) + figures + (selected.empty() ? "" : " - " + selected);
}

// Which number key switches which layer.
void SayLayerKeys(const SceneLayers& layers, std::ostream& out)
{
    std::string line = "layer keys:";
    for (size_t i = 0; i < layers.Paths().size() && i < 9; ++i)
        line += (i ? ", " : " ") + std::to_string(i + 1) + " " + layers.Paths()[i];
    out << line << "\n";
}

std::string Milliseconds(double ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f ms", ms);
    return text;
}

// What the scene's updates did: the tiles as the last one left them, and
// those built and taken out since the window opened (as --fly counts them).
struct TileCounts {
    vexa::SceneUpdateCounts last;
    std::size_t built = 0, unloaded = 0;

    void Add(const vexa::SceneUpdateCounts& counts)
    {
        last = counts;
        built += counts.built;
        unloaded += counts.unloaded;
    }
};

// What the title says is shown: "12 tiles, 30 entities".
std::string ShownLine(const vexa::SceneContent& content, bool tiles)
{
    const std::string entities = std::to_string(content.entities) + " entities";
    return tiles ? std::to_string(content.tiles) + " tiles, " + entities : entities;
}

// The corner's figures: those --timings prints of the frames, then the
// tiles' (from the scene's updates) and what is shown.
PanelLines Figures(const FrameTimes& times, const TileCounts& tiles, bool tiled, const vexa::SceneContent& content)
{
    PanelLines lines = {{"frames", std::to_string(times.frames)},
                        {"last frame", Milliseconds(times.lastMs)},
                        {"mean", Milliseconds(times.MeanMs())},
                        {"slowest", Milliseconds(times.slowestMs)}};
    if (tiled)
        lines.insert(lines.end(), {{"tiles selected", std::to_string(tiles.last.selected)},
                                   {"tiles loading", std::to_string(tiles.last.loading)},
                                   {"tiles loaded", std::to_string(tiles.last.loaded)},
                                   {"tiles built", std::to_string(tiles.built)},
                                   {"tiles unloaded", std::to_string(tiles.unloaded)}});
    lines.emplace_back("entities", std::to_string(content.entities));
    return lines;
}

void PrintFrameTimes(const FrameTimes& times, std::ostream& out)
{
    char line[160];
    std::snprintf(line, sizeof line, "  window: %ld frames, %.2f ms a frame on average, %.2f ms the slowest\n",
                  times.frames, times.MeanMs(), times.slowestMs);
    out << line;
}

// Space: the animations play on from the moment shown, or pause there.
void TogglePlaying(Playback& playback, Playback::Clock::time_point now, std::ostream& out)
{
    if (!playback.HasAnimations()) {
        out << "vexa-gltf-view: nothing to play: the scene has no animations\n";
        return;
    }
    playback.Toggle(now);
    char line[96];
    std::snprintf(line, sizeof line, "%s at %.3f s\n", playback.Playing() ? "playing" : "paused", playback.Moment());
    out << line;
}

// The scene at another moment. Content whose morph weights move is built
// anew for it: the selection lets go of the old objects first and takes the
// new ones of the same names, and the layers are shown, hidden and faded
// as before.
void PoseAt(vexa::GltfScene& scene, double moment, bool buildsAnew, Selection& selection, SceneLayers& layers,
            const Options& options)
{
    if (buildsAnew)
        selection.Release();
    const vexa::SceneResult posed = scene.SetTime(moment);
    if (!posed)
        std::cerr << "vexa-gltf-view: " << posed.message << "\n";
    if (!buildsAnew)
        return;
    ApplyLayerOptions(options);
    layers.ShowAsBefore();
    selection.Restore();
}

} // namespace

void RunWindow(const Options& options, HostEngine& engine, vexa::GltfScene& shown)
{
    ScreenWindow& screen = *engine.Screen();
    Ogre::SceneManager* scene = engine.Scene();
    Ogre::RenderWindow* window = engine.Window();
    OrbitCamera orbit(scene, engine.Camera(), ShownBounds(scene));
    Selection selection(shown, scene, engine.Viewport(), std::cout);
    WindowPanels panels(scene, window);
    unsigned selectionShown = selection.Changes();
    SceneLayers layers(scene);
    WindowControls controls(orbit, selection, layers, [scene] { return ShownBounds(scene); });
    screen.Listen(&controls);
    if (!options.quiet && !layers.Paths().empty())
        SayLayerKeys(layers, std::cerr);
    FrameTimes times;
    Clock::time_point titled = Clock::now();
    int screenshots = 0;
    vexa::SceneContent content = shown.Content();
    const bool tiled = vexa::InputKindOf(options.input) != vexa::SceneInputKind::GltfFile;
    TileCounts tiles;
    Playback playback(options.time.value_or(0.0), content.animationSeconds);
    // A screenshot asked for together with the quit is still written.
    while (!screen.Poll()) {
        const Clock::time_point start = Clock::now();
        while (controls.TakePlayRequest())
            TogglePlaying(playback, start, std::cerr);
        if (const std::optional<double> moment = playback.Advance(start))
            PoseAt(shown, *moment, content.setTimeBuildsAnew, selection, layers, options);
        tiles.Add(shown.Update(engine.Camera(), engine.Viewport()));
        selection.ForgetIfGone();
        Ogre::Root::getSingleton().renderOneFrame();
        times.Add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        while (controls.TakeScreenshotRequest())
            WriteScreenshot(window, ScreenshotPath(options.output, ++screenshots), *engine.Camera(), orbit);
        if (controls.QuitAsked() || (options.frames > 0 && times.frames >= options.frames))
            break;
        if (selection.Changes() != selectionShown) {
            panels.ShowSelection(selection.Lines());
            selectionShown = selection.Changes();
        }
        if (times.frames == 1 || Clock::now() - titled > kTitleEvery) {
            content = shown.Content();
            playback.SetLength(content.animationSeconds);
            screen.SetTitle(Title(options, ShownLine(content, tiled), selection.Describe(), times));
            panels.ShowFigures(Figures(times, tiles, tiled, content));
            titled = Clock::now();
        }
        std::this_thread::sleep_until(start + kFrameBudget);
    }
    if (options.timings)
        PrintFrameTimes(times, std::cerr);
}

} // namespace viewer
