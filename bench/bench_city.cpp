// Item city: the generated city flown through the scene library, as a host
// flies it: the flight beside the tileset played at a fixed 20 frames a
// second of flight time, Update and a frame rendered (and finished by the
// driver) for each, with a memory budget of 512 MiB. Side by side, the same
// frames with the tiles each one selects preloaded (updates until nothing
// is loading, outside the measurement): the floor. After the flight stops
// the camera stays and frames go on until every selected tile is there.
//
// Figures: frame times (median, 95th percentile, worst), tiles built per
// second of flight, the peak resident memory above the engine's own (what
// the process held before the tileset was opened), the most the scene held
// by the library's count (the loaded tiles, the tileset's tree and the
// tiles read and waiting to be built), and the frames after the stop before
// the picture was complete. Beside the count, at the frame it was at its
// most: the heap in use above the engine's own and the tiles loaded then
// (and the heap once the tileset was opened, before any tile was loaded),
// so that what a loaded tile really holds is set against what is counted
// for it.
//
// Two forms of the same city of 8 levels (21,845 tiles, 6.0 GB): a folder
// the examples' generator writes once into the bench's work folder, and
// the local HTTP server (tools/serve-city.py) making each file when it is
// asked for.
#include "BenchEngine.h"
#include "BenchReport.h"
#include "FrameTimes.h"
#include "ProcessMemory.h"

#include "VexaGltfScene/GltfScene.h"

#include "CameraPathFile.h"
// The tests' start of the city's server, which ends with the object.
#include "CityServer.h"


#include <benchmark/benchmark.h>

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifndef VEXA_EXAMPLES_GENERATOR
#error "VEXA_EXAMPLES_GENERATOR must name the examples' generator"
#endif
#ifndef VEXA_BENCH_WORK_DIR
#error "VEXA_BENCH_WORK_DIR must name a folder for the city"
#endif

namespace {

using vexabench::BenchEngine;
using Clock = std::chrono::steady_clock;

constexpr int kLevels = 8;
constexpr double kFramesPerSecond = 20;
constexpr std::uint64_t kMemoryBudget = 512ull << 20;
// Frames after the stop the picture may take to be complete.
constexpr int kAllowedFramesAfterStop = 2;
// A flight whose picture is still loading this long after its stop is cut off.
constexpr int kMostFramesAfterStop = 2000;
constexpr double kSettleSeconds = 120;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Where the flight's tileset and camera path are; `error` says why not.
struct CitySource {
    std::string tileset, flight, error;
};

// The city's folder, written on the first run; a marker says it is whole.
CitySource FromFolder()
{
    const std::string folder = std::string(VEXA_BENCH_WORK_DIR) + "/city-" + std::to_string(kLevels);
    const std::string whole = folder + "/written";
    if (!std::filesystem::exists(whole)) {
        const std::string command = std::string("'") + VEXA_EXAMPLES_GENERATOR + "' --city '" + folder +
                                    "' --levels " + std::to_string(kLevels);
        if (std::system(command.c_str()) != 0)
            return {"", "", "the generator could not write the city"};
        std::ofstream(whole) << "yes\n";
    }
    return {folder + "/tileset.json", folder + "/flight.json", ""};
}

// The city served by tools/serve-city.py on 127.0.0.1 for the whole run,
// nothing of it stored but its camera path (asked of the generator as the
// server asks it).
CitySource FromServer()
{
    static const viewertest::CityServer server(kLevels);
    if (server.Port() == 0)
        return {"", "", "the city's server did not start"};
    std::filesystem::create_directories(VEXA_BENCH_WORK_DIR);
    const std::string flight = std::string(VEXA_BENCH_WORK_DIR) + "/flight-" + std::to_string(kLevels) + ".json";
    const std::string command = std::string("printf 'flight.json\\n' | '") + VEXA_EXAMPLES_GENERATOR +
                                "' --city-files --levels " + std::to_string(kLevels) + " | tail -n +2 > '" + flight + "'";
    if (std::system(command.c_str()) != 0)
        return {"", "", "the generator could not make the camera path"};
    return {"http://127.0.0.1:" + std::to_string(server.Port()) + "/tileset.json", flight, ""};
}

struct FlightFigures {
    std::vector<double> frameSeconds; // during the flight
    size_t built = 0;
    size_t failed = 0;
    int framesAfterStop = 0; // frames after the stop with selected tiles still loading
    double engineOwn = 0;       // resident before the tileset was opened
    double peakAboveEngine = 0;
    std::uint64_t mostHeld = 0;
    double engineHeap = 0;       // heap in use before the tileset was opened
    double heapOpened = 0;       // above engineHeap, the tileset opened and nothing loaded
    double heapAtMostHeld = 0;   // above engineHeap, at the frame of mostHeld
    size_t loadedAtMostHeld = 0;
};

class CityFlight {
public:
    CityFlight(const CitySource& source, bool preloaded)
        : m_tileset(source.tileset), m_preloaded(preloaded), m_flight(viewer::ReadCameraPath(source.flight))
    {
    }

    bool Fly(FlightFigures& figures, std::string& error)
    {
        BenchEngine& engine = BenchEngine::Get();
        engine.ClearScene();
        engine.camera->setNearClipDistance(0.5f);
        engine.camera->setFarClipDistance(100000.0f);
        engine.camera->setFOVy(Ogre::Degree(45.0f));
        // What an earlier flight freed goes back to the system first, so
        // that this one's peak is its own.
        malloc_trim(0);
        vexabench::ResetPeakResident();
        const double engineOwn = vexabench::ResidentBytes();
        figures.engineOwn = engineOwn;
        figures.engineHeap = vexabench::HeapInUseBytes();
        vexa::GltfScene scene(engine.scene);
        vexa::SceneOpenOptions options;
        options.memoryBudget = kMemoryBudget;
        const vexa::SceneResult opened = scene.Open(m_tileset, options);
        if (!opened) {
            error = opened.message;
            return false;
        }
        figures.heapOpened = vexabench::HeapInUseBytes() - figures.engineHeap;
        // The flight is in the tileset's coordinates.
        m_frame = scene.ContentToScene();
        const int frames = static_cast<int>((m_flight.End() - m_flight.Start()) * kFramesPerSecond);
        for (int f = 0; f <= frames; ++f) {
            Place(m_flight.At(m_flight.Start() + f / kFramesPerSecond));
            if (m_preloaded)
                Settle(scene);
            figures.frameSeconds.push_back(Frame(scene, figures));
        }
        for (int f = 0; f < kMostFramesAfterStop && m_counts.loading > 0; ++f) {
            Frame(scene, figures);
            ++figures.framesAfterStop;
        }
        figures.failed = m_counts.failed;
        figures.peakAboveEngine = vexabench::PeakResidentBytes() - engineOwn;
        scene.Close();
        return true;
    }

private:
    void Place(const viewer::CameraKey& key)
    {
        Ogre::SceneNode* node = BenchEngine::Get().cameraNode;
        node->setOrientation(Ogre::Quaternion::IDENTITY);
        node->setFixedYawAxis(true, Ogre::Vector3::UNIT_Y);
        node->setPosition(InScene(key.position));
        node->lookAt(InScene(key.target), Ogre::Node::TS_WORLD);
    }

    // A point of the tileset's coordinates in the scene (the matrix column
    // after column), in double precision until it is placed.
    Ogre::Vector3 InScene(const std::array<double, 3>& p) const
    {
        const auto& m = m_frame;
        return Ogre::Vector3(float(m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12]),
                             float(m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13]),
                             float(m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]));
    }

    // Updates (without rendering) until no selected tile is loading.
    void Settle(vexa::GltfScene& scene)
    {
        BenchEngine& engine = BenchEngine::Get();
        const Clock::time_point start = Clock::now();
        for (;;) {
            const vexa::SceneUpdateCounts counts = scene.Update(engine.camera, engine.viewport);
            if (counts.loading == 0 || SecondsSince(start) > kSettleSeconds)
                return;
            if (counts.built == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    double Frame(vexa::GltfScene& scene, FlightFigures& figures)
    {
        BenchEngine& engine = BenchEngine::Get();
        const Clock::time_point start = Clock::now();
        m_counts = scene.Update(engine.camera, engine.viewport);
        engine.RenderFrame();
        const double seconds = SecondsSince(start);
        figures.built += m_counts.built;
        if (m_counts.bytesHeld > figures.mostHeld) {
            figures.mostHeld = m_counts.bytesHeld;
            figures.heapAtMostHeld = vexabench::HeapInUseBytes() - figures.engineHeap;
            figures.loadedAtMostHeld = m_counts.loaded;
        }
        return seconds;
    }

    std::string m_tileset;
    bool m_preloaded;
    viewer::CameraPath m_flight;
    std::array<double, 16> m_frame{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    vexa::SceneUpdateCounts m_counts;
};

void BM_CityFlight(benchmark::State& state, CitySource (*where)(), bool preloaded)
{
    const CitySource source = where();
    if (!source.error.empty()) {
        state.SkipWithError(source.error.c_str());
        return;
    }
    FlightFigures figures;
    for (auto _ : state) {
        figures = FlightFigures();
        std::string error;
        try {
            if (CityFlight(source, preloaded).Fly(figures, error))
                continue;
        } catch (const std::exception& e) {
            error = e.what(); // the flight file
        }
        state.SkipWithError(error.c_str());
        return;
    }
    const vexabench::FrameTimes times = vexabench::SummariseFrames(figures.frameSeconds);
    double flying = 0;
    for (double s : figures.frameSeconds)
        flying += s;
    state.counters["frame_median"] = times.median;
    state.counters["frame_p95"] = times.p95;
    state.counters["frame_worst"] = times.worst;
    state.counters["frames"] = double(figures.frameSeconds.size());
    state.counters["tiles_per_second"] = flying > 0 ? double(figures.built) / flying : 0;
    state.counters["peak_bytes"] = figures.peakAboveEngine;
    state.counters["engine_bytes"] = figures.engineOwn;
    state.counters["budget_bytes"] = double(kMemoryBudget);
    state.counters["held_bytes"] = double(figures.mostHeld);
    const double loaded = double(std::max<size_t>(figures.loadedAtMostHeld, 1));
    state.counters["heap_bytes_opened"] = figures.heapOpened;
    state.counters["heap_bytes_at_most_held"] = figures.heapAtMostHeld;
    state.counters["tiles_at_most_held"] = double(figures.loadedAtMostHeld);
    state.counters["heap_per_tile"] = figures.heapAtMostHeld / loaded;
    state.counters["held_per_tile"] = double(figures.mostHeld) / loaded;
    state.counters["frames_after_stop"] = figures.framesAfterStop;
    state.counters["frames_allowed"] = kAllowedFramesAfterStop;
    state.counters["failed"] = double(figures.failed);
}

void RegisterFlights(const std::string& form, CitySource (*where)(), const std::string& from)
{
    const std::string streamed = "CityFlight/" + form + "/streamed", preloaded = "CityFlight/" + form + "/preloaded";
    for (const bool preload : {false, true})
        benchmark::RegisterBenchmark((preload ? preloaded : streamed).c_str(), BM_CityFlight, where, preload)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    using vexabench::Goal;
    const std::string what = "flight over the city " + from + ", budget 512 MiB: ";
    vexabench::Compare({"city", what + "p95 frame, streamed vs tiles preloaded", {"streamed", streamed, "frame_p95"},
                        {"preloaded", preloaded, "frame_p95"}, Goal::AtMost, 1.5});
    vexabench::Compare({"city", what + "median frame", {"streamed", streamed, "frame_median"},
                        {"preloaded", preloaded, "frame_median"}, Goal::ReportOnly, 0});
    vexabench::Compare({"city", what + "worst frame", {"streamed", streamed, "frame_worst"},
                        {"preloaded", preloaded, "frame_worst"}, Goal::ReportOnly, 0});
    vexabench::Compare({"city", what + "peak memory above the engine's own", {"peak", streamed, "peak_bytes"},
                        {"budget", streamed, "budget_bytes"}, Goal::AtMost, 1.0});
    vexabench::Compare({"city", what + "held by the scene (the library's count)", {"held", streamed, "held_bytes"},
                        {"budget", streamed, "budget_bytes"}, Goal::AtMost, 1.0});
    vexabench::Compare({"city", what + "frames after the stop until complete", {"streamed", streamed, "frames_after_stop"},
                        {"allowed", streamed, "frames_allowed"}, Goal::AtMost, 1.0});
}

} // namespace

int main(int argc, char** argv)
{
    RegisterFlights("folder", FromFolder, "from a folder");
    RegisterFlights("http", FromServer, "from the local HTTP server");
    return vexabench::RunBenchmarks(argc, argv, true);
}
