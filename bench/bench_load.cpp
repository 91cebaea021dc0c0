// Item 5: loading a real file. The viewer's whole road, from its start to
// its first rendered frame (load, build through the library, render, and
// the PNG it writes), against assimp importing the same file without
// rendering: a glTF 1.0 file, and the same scene as glTF 2.0. Both run as programs of their own, in turn; their wall
// time and peak resident memory are measured from here.
#include "BenchReport.h"
#include "LoadModel.h"
#include "LoadModel2.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

#ifndef VEXA_VIEWER
#error "VEXA_VIEWER must name the viewer program"
#endif
#ifndef VEXA_ASSIMP_IMPORT
#error "VEXA_ASSIMP_IMPORT must name the assimp import program"
#endif
#ifndef VEXA_BENCH_WORK_DIR
#error "VEXA_BENCH_WORK_DIR must name a folder for the model"
#endif

namespace {

using Clock = std::chrono::steady_clock;

struct RunFigures {
    double seconds = 0.0;
    double peakBytes = 0.0;
};

// Runs the program to its end; its wall time and peak resident memory.
RunFigures RunProgram(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("could not start " + arguments[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    RunFigures figures;
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " failed");
    figures.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0; // kilobytes on Linux
    return figures;
}

const std::string& Model()
{
    static const std::string model = vexabench::WriteLoadModel(VEXA_BENCH_WORK_DIR);
    return model;
}

const std::string& Model2()
{
    static const std::string model = vexabench::WriteLoadModel2(VEXA_BENCH_WORK_DIR);
    return model;
}

// The viewer's arguments for the model; a shader cache folder when given.
std::vector<std::string> ViewerRun(const std::string& model, const std::string& image, const std::string& shaderCache)
{
    std::vector<std::string> arguments = {VEXA_VIEWER, model, "-o", image, "--size", "800x600", "-q"};
    if (!shaderCache.empty())
        arguments.insert(arguments.end(), {"--shader-cache", shaderCache});
    return arguments;
}

// Without a shader cache (cold, as by default) or with one filled by an
// untimed run before (warm).
void BM_ViewerVsAssimp(benchmark::State& state, const std::string& (*model)(), bool warm)
{
    const std::string image = std::string(VEXA_BENCH_WORK_DIR) + "/load-model.png";
    const std::string cache = warm ? std::string(VEXA_BENCH_WORK_DIR) + "/shader-cache" : std::string();
    if (warm)
        RunProgram(ViewerRun(model(), image, cache));
    double viewerPeak = 0.0;
    double assimpPeak = 0.0;
    vexabench::RunPaired(
        state,
        [&] {
            const RunFigures run = RunProgram(ViewerRun(model(), image, cache));
            viewerPeak = std::max(viewerPeak, run.peakBytes);
            return run.seconds;
        },
        [&] {
            const RunFigures run = RunProgram({VEXA_ASSIMP_IMPORT, model()});
            assimpPeak = std::max(assimpPeak, run.peakBytes);
            return run.seconds;
        });
    state.counters["subject_peak_bytes"] = viewerPeak;
    state.counters["baseline_peak_bytes"] = assimpPeak;
}

void Register(const std::string& name, const std::string& what, const std::string& (*model)(), bool warm)
{
    benchmark::RegisterBenchmark(name.c_str(), BM_ViewerVsAssimp, model, warm)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(6);
    const std::string how = warm ? ", shader cache warm" : ", no shader cache";
    vexabench::Compare(vexabench::PairedComparison("5", what + ", time" + how, name,
                                                   "vexa-gltf-view: load, build, first frame, PNG",
                                                   "assimp import alone", vexabench::Goal::AtMost, warm ? 1.2 : 1.5));
    vexabench::Compare({"5", what + ", peak memory" + how,
                        {"vexa-gltf-view", name, "subject_peak_bytes"},
                        {"assimp import", name, "baseline_peak_bytes"},
                        vexabench::Goal::ReportOnly,
                        0.0});
}

const bool registered = [] {
    for (bool warm : {false, true}) {
        const std::string suffix = warm ? "/shader_cache_warm" : "/cold";
        Register("Load/viewer_first_frame_vs_assimp_import" + suffix,
                 "glTF 1.0 file of 500,000 triangles in 1,000 nodes", Model, warm);
        Register("Load/viewer_first_frame_vs_assimp_import_gltf2" + suffix,
                 "glTF 2.0 file of 500,000 triangles in 1,000 nodes (metallic-roughness)", Model2, warm);
    }
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    return vexabench::RunBenchmarks(argc, argv, false);
}
