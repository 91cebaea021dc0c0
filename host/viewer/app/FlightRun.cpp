#include "FlightRun.h"

#include "CameraPathFile.h"
#include "FlightTimings.h"
#include "SceneOpening.h"
#include "ShownBounds.h"

#include "stages/CameraFit.h"
#include "stages/Display.h"
#include "stages/ExitCodes.h"
#include "stages/FrameFiles.h"
#include "stages/HostEngine.h"
#include "stages/OutputFile.h"
#include "stages/PngFile.h"

#include <VexaGltfScene/GltfScene.h>

#include <OgreCamera.h>
#include <OgreException.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

namespace viewer {

namespace {

// After the path's end the camera stands still while the tiles it selects
// come in, frames paced as a host's at 60 a second, so that tiles read on
// workers (or fetched) have time to arrive; past this many frames (ten
// seconds) the last frame is written as it is.
constexpr int kMostSettlingFrames = 600;
constexpr std::chrono::microseconds kSettlingFrame{16667};
constexpr double kMostFrames = 1e9;

std::string Shown(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::vector<double> FrameMoments(const Options& options, const CameraPath& path)
{
    if (options.frames > 0)
        return path.EvenFrames(options.frames);
    const double duration = path.End() - path.Start();
    if (!(std::ceil(duration * options.fps) < kMostFrames))
        throw ViewerError(kExitUsage, "option --fps " + Shown(options.fps) + " over the path's " + Shown(duration) +
                                          " s makes more than 1000000000 frames (see --help)");
    return path.FramesAtRate(options.fps);
}

gltf::Vector3 Transformed(const std::array<double, 16>& m, const std::array<double, 3>& p)
{
    return {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12], m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
            m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]};
}

double MillisecondsSince(Timings::Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Timings::Clock::now() - start).count();
}

// One flight's frames on the engine: the camera placed, the scene updated,
// the frame rendered, timed.
class Flight {
public:
    Flight(const Options& options, HostEngine& engine, vexa::GltfScene& scene, Notes& notes)
        : m_options(options), m_engine(engine), m_scene(scene), m_notes(notes), m_toScene(scene.ContentToScene())
    {
    }

    void Fly(const CameraPath& path, const std::vector<double>& moments)
    {
        for (size_t frame = 0; frame < moments.size(); ++frame) {
            Place(path.At(moments[frame]));
            vexa::SceneUpdateCounts counts = Frame(false);
            if (frame + 1 == moments.size())
                counts = Settle(counts);
            if (!m_options.lastFrame)
                Write(FrameFile(m_options.output, long(frame), long(moments.size())));
            else if (frame + 1 == moments.size())
                Write(m_options.output);
            m_notes.Progress("frames", frame + 1, moments.size());
        }
    }

    const FlightTimings& Timed() const { return m_timings; }

private:
    // The camera at the key's place in the scene, looking at its target,
    // as --camera-position and --camera-target place it; its near clip from
    // what is shown, and no far clip, so that tiles not yet shown beyond
    // what is are selected too.
    void Place(const CameraKey& key)
    {
        m_eye = Transformed(m_toScene, key.position);
        m_target = Transformed(m_toScene, key.target);
        Aim();
    }

    void Aim()
    {
        gltf::ViewRequest request;
        request.placed = true;
        request.eye = m_eye;
        request.target = m_target;
        std::vector<gltf::Vector3> shown = ShownBoundsCorners(*m_engine.Scene());
        if (shown.empty())
            shown.push_back(m_target);
        FitCameraToPoints(shown, m_engine, m_options.fly, request);
        m_engine.Camera()->setFarClipDistance(0);
    }

    vexa::SceneUpdateCounts Frame(bool settling)
    {
        const Timings::Clock::time_point start = Timings::Clock::now();
        const vexa::SceneUpdateCounts counts = m_scene.Update(m_engine.Camera(), m_engine.Viewport());
        m_engine.RenderFrame();
        const double milliseconds = MillisecondsSince(start);
        if (settling)
            m_timings.AddSettlingFrame(milliseconds, counts);
        else
            m_timings.AddFrame(milliseconds, counts);
        for (const std::string& line : m_scene.TakeNotes())
            m_notes.Say(line);
        return counts;
    }

    // The path has ended: frames go on, none written, until nothing the
    // camera selects is loading.
    vexa::SceneUpdateCounts Settle(vexa::SceneUpdateCounts counts)
    {
        for (int extra = 0; counts.loading > 0 && extra < kMostSettlingFrames; ++extra) {
            const Timings::Clock::time_point start = Timings::Clock::now();
            Aim(); // the near clip from what came in
            counts = Frame(true);
            std::this_thread::sleep_until(start + kSettlingFrame);
        }
        if (counts.loading > 0)
            m_notes.Say("the last frame is incomplete: " + std::to_string(counts.loading) +
                        " selected tiles were still loading " + std::to_string(kMostSettlingFrames) +
                        " frames after the path's end");
        return counts;
    }

    void Write(const std::string& file)
    {
        WritePng(file, m_engine.ReadRgb(), m_options.width, m_options.height);
        m_notes.Say("wrote " + file + " " + CameraNote(m_eye, m_target));
    }

    const Options& m_options;
    HostEngine& m_engine;
    vexa::GltfScene& m_scene;
    Notes& m_notes;
    std::array<double, 16> m_toScene;
    gltf::Vector3 m_eye{0, 0, 0};
    gltf::Vector3 m_target{0, 0, 1};
    FlightTimings m_timings;
};

FlightTimings FlyOnEngine(const Options& options, const CameraPath& path, const std::vector<double>& moments,
                          Notes& notes, Timings& timings)
{
    Timings::Clock::time_point phase = Timings::Clock::now();
    const Display display(options.width, options.height, notes);
    std::optional<HostEngine> engine;
    engine.emplace(options.width, options.height, options.background);
    phase = timings.Add("engine start", phase);
    FlightTimings flown;
    // Every engine failure becomes the viewer's own error while the engine
    // still runs: its exception may carry code of a plugin the stop unloads.
    try {
        vexa::GltfScene scene(engine->Scene());
        Require(scene.Open(options.input, OpenOptionsOf(options)));
        if (options.time)
            Require(scene.SetTime(*options.time));
        for (const std::string& line : scene.TakeNotes())
            notes.Say(line);
        phase = timings.Add("open", phase);
        Flight flight(options, *engine, scene, notes);
        flight.Fly(path, moments);
        phase = timings.Add("frames and PNGs", phase);
        flown = flight.Timed();
        scene.Close();
        phase = timings.Add("close", phase);
    } catch (const Ogre::Exception& e) {
        throw ViewerError(kExitEngine, "the engine failed: " + e.getDescription());
    } catch (const std::bad_alloc&) {
        throw ViewerError(kExitEngine, "out of memory");
    }
    engine.reset();
    timings.Add("engine stop", phase);
    return flown;
}

} // namespace

int RunFlight(const Options& options, Notes& notes, Timings::Clock::time_point runStart)
{
    CheckOutputBeforeWork(options.output, options.fly);
    const CameraPath path = ReadCameraPath(options.fly);
    const std::vector<double> moments = FrameMoments(options, path);
    Timings timings;
    const FlightTimings flown = FlyOnEngine(options, path, moments, notes, timings);
    if (options.timings) {
        timings.Print(std::cerr, runStart);
        flown.Print(std::cerr);
    }
    return kExitOk;
}

} // namespace viewer
