// Item 5: loading a real file. The viewer's whole road, from its start to
// its first rendered frame (load, build through the library, render, and
// the PNG it writes), against assimp importing the same file without
// rendering: a glTF 1.0 file, and the same scene as glTF 2.0. Both run as
// programs of their own, in turn, with the viewer on an empty scene as a
// third; their wall time and peak resident memory are measured from here,
// the viewer's phases taken from its --timings.
#include "BenchReport.h"
#include "LoadModel.h"
#include "LoadModel2.h"
#include "ViewerRuns.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

using vexabench::PhaseFigures;
using vexabench::RunFigures;

RunFigures RunProgram(const std::vector<std::string>& arguments)
{
    return vexabench::RunProgram(arguments, VEXA_BENCH_WORK_DIR);
}

// The phases --timings reports: its name, and the counter that holds it.
struct Phase {
    const char* name;
    const char* counter;
};
constexpr Phase kPhases[] = {
    {"engine start", "engine_start"},
    {"read and decode the file", "read_and_decode"},
    {"wait for the file", "wait_for_file"},
    {"build", "build"},
    {"frame and read-back", "frame"},
    {"PNG", "png"},
    {"engine stop", "engine_stop"},
};

// Sums of the viewer's phases over the runs, and the highest peak after its build.
struct PhaseSums {
    std::map<std::string, double> seconds;
    double peakAfterBuild = 0.0;
    int runs = 0;

    void Add(const std::string& errors)
    {
        for (const Phase& phase : kPhases)
            if (const auto figures = PhaseFigures(errors, phase.name)) {
                seconds[phase.counter] += figures->first;
                if (std::string(phase.name) == "build")
                    peakAfterBuild = std::max(peakAfterBuild, figures->second);
            }
        ++runs;
    }
};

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
    std::vector<std::string> arguments = {VEXA_VIEWER, model, "-o", image, "--size", "800x600", "-q", "--timings"};
    if (!shaderCache.empty())
        arguments.insert(arguments.end(), {"--shader-cache", shaderCache});
    return arguments;
}

// A glTF 1.0 file whose scene has no nodes: what the viewer costs without a model.
const std::string& EmptyModel()
{
    static const std::string path = vexabench::WriteEmptyScene(VEXA_BENCH_WORK_DIR);
    return path;
}

// The model's vertex, index and texture bytes: its binary buffer's size
// (the models have no textures and their buffer holds nothing else).
double ModelBytes(const std::string& model)
{
    return static_cast<double>(std::filesystem::file_size(std::filesystem::path(model).replace_extension(".bin")));
}

constexpr double kMemoryAllowance = 1.5; // times the model's bytes, above the empty scene

// Without a shader cache (cold, as by default) or with one filled by an
// untimed run before (warm). The viewer, assimp and the viewer on an empty
// scene run in turn in every iteration.
void BM_ViewerVsAssimp(benchmark::State& state, const std::string& (*model)(), bool warm)
{
    const std::string image = std::string(VEXA_BENCH_WORK_DIR) + "/load-model.png";
    const std::string cache = warm ? std::string(VEXA_BENCH_WORK_DIR) + "/shader-cache" : std::string();
    if (warm)
        RunProgram(ViewerRun(model(), image, cache));
    double viewerPeak = 0.0, assimpPeak = 0.0, emptyPeak = 0.0;
    PhaseSums phases;
    vexabench::RunInTurn(
        state,
        {{"subject",
          [&] {
              const RunFigures run = RunProgram(ViewerRun(model(), image, cache));
              viewerPeak = std::max(viewerPeak, run.peakBytes);
              phases.Add(run.errors);
              return run.seconds;
          }},
         {"baseline",
          [&] {
              const RunFigures run = RunProgram({VEXA_ASSIMP_IMPORT, model()});
              assimpPeak = std::max(assimpPeak, run.peakBytes);
              return run.seconds;
          }},
         {"empty_scene", [&] {
              const RunFigures run = RunProgram(ViewerRun(EmptyModel(), image, cache));
              emptyPeak = std::max(emptyPeak, run.peakBytes);
              return run.seconds;
          }}});
    state.counters["subject_peak_bytes"] = viewerPeak;
    state.counters["baseline_peak_bytes"] = assimpPeak;
    state.counters["empty_scene_peak_bytes"] = emptyPeak;
    state.counters["memory_target_bytes"] = emptyPeak + kMemoryAllowance * ModelBytes(model());
    state.counters["peak_after_build_bytes"] = phases.peakAfterBuild;
    for (const Phase& phase : kPhases)
        state.counters[phase.counter] = phases.runs > 0 ? phases.seconds[phase.counter] / phases.runs : 0.0;
    state.counters["floor"] = phases.runs > 0
                                  ? (phases.seconds["engine_start"] + phases.seconds["frame"]) / phases.runs
                                  : 0.0;
}

void Register(const std::string& name, const std::string& what, const std::string& (*model)(), bool warm)
{
    using vexabench::Goal;
    benchmark::RegisterBenchmark(name.c_str(), BM_ViewerVsAssimp, model, warm)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(6);
    const std::string how = warm ? ", shader cache warm" : ", no shader cache";
    const std::string viewer = "vexa-gltf-view: load, build, first frame, PNG";
    vexabench::Compare(vexabench::PairedComparison("5", what + ", time" + how, name, viewer, "assimp import alone",
                                                   Goal::AtMost, warm ? 1.2 : 1.5));
    vexabench::Compare({"5", what + ", the floor no parse can beat (engine start + frame and read-back)" + how,
                        {"engine start + first frame", name, "floor"},
                        {"assimp import alone", name, "baseline"},
                        Goal::ReportOnly,
                        0.0});
    vexabench::Compare({"5", what + ", empty scene" + how,
                        {"vexa-gltf-view on an empty scene", name, "empty_scene"},
                        {"assimp import alone", name, "baseline"},
                        Goal::ReportOnly,
                        0.0});
    for (const Phase& phase : kPhases)
        vexabench::Compare({"5", what + ", phase \"" + phase.name + "\"" + how,
                            {phase.name, name, phase.counter},
                            {"whole viewer run", name, "subject"},
                            Goal::ReportOnly,
                            0.0});
    vexabench::Compare({"5", what + ", peak memory" + how,
                        {"vexa-gltf-view", name, "subject_peak_bytes"},
                        {"assimp import", name, "baseline_peak_bytes"},
                        Goal::ReportOnly,
                        0.0});
    vexabench::Compare({"5", what + ", peak memory against the empty scene + 1.5x the model's bytes" + how,
                        {"vexa-gltf-view", name, "subject_peak_bytes"},
                        {"empty scene + 1.5x model", name, "memory_target_bytes"},
                        Goal::AtMost,
                        1.0});
    vexabench::Compare({"5", what + ", peak memory after the build, before the driver's frame" + how,
                        {"vexa-gltf-view after build", name, "peak_after_build_bytes"},
                        {"empty scene + 1.5x model", name, "memory_target_bytes"},
                        Goal::ReportOnly,
                        0.0});
    vexabench::Compare({"5", "empty scene, peak memory" + how,
                        {"vexa-gltf-view, empty scene", name, "empty_scene_peak_bytes"},
                        {"assimp import", name, "baseline_peak_bytes"},
                        Goal::ReportOnly,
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
