// Item 7: the viewer at scale, run as a user runs it. Tilesets of many like
// tiles (copies of the example city block, and one file drawn again), without
// a shader cache and with the driver's cache warm; glTF 1.0 files of many
// root nodes, each a layer of its own; glTF 2.0 files of many entities; and a
// million root nodes; an instanced tile of many plain instances. Every input
// is written here on the first run. The
// figures per tile, node and entity are the run less the viewer's run on an
// empty scene, divided by their number, so that their growth shows.
#include "BenchReport.h"
#include "ViewerRuns.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef VEXA_VIEWER
#error "VEXA_VIEWER must name the viewer program"
#endif
#ifndef VEXA_EXAMPLE_TILE
#error "VEXA_EXAMPLE_TILE must name the example tile to copy"
#endif
#ifndef VEXA_BENCH_WORK_DIR
#error "VEXA_BENCH_WORK_DIR must name a folder for the inputs"
#endif

namespace {

using vexabench::Goal;
using vexabench::RunFigures;

const std::string kWork = VEXA_BENCH_WORK_DIR;
constexpr double kTileSpacing = 20.0; // metres between tiles of the grid

RunFigures Run(const std::vector<std::string>& arguments, bool mustSucceed = true)
{
    return vexabench::RunProgram(arguments, kWork, mustSucceed);
}

// The series run with room beyond the default --max-bytes, which 20,000
// tiles pass; the million root nodes run with the default.
std::vector<std::string> ViewerRun(const std::string& input, const std::string& shaderCache = "",
                                   const std::string& maxBytes = "4G")
{
    std::vector<std::string> arguments = {VEXA_VIEWER, input,  "-o", kWork + "/scale.png", "--size", "320x240",
                                          "-q",        "--timings", "--max-bytes", maxBytes};
    if (!shaderCache.empty())
        arguments.insert(arguments.end(), {"--shader-cache", shaderCache});
    return arguments;
}

const std::string& EmptyModel()
{
    static const std::string path = vexabench::WriteEmptyScene(kWork);
    return path;
}

// A tileset of `count` tiles on a square grid, each a copy of the example
// city block (`oneFile`: every tile names the same file); its path.
std::string WriteTileset(int count, bool oneFile)
{
    const std::string folder = kWork + "/tiles-" + std::to_string(count) + (oneFile ? "-one-file" : "");
    const std::string path = folder + "/tileset.json";
    if (std::filesystem::exists(path))
        return path;
    std::filesystem::create_directories(folder);
    const int side = static_cast<int>(std::ceil(std::sqrt(count)));
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        const std::string name = oneFile ? "city.b3dm" : "city" + std::to_string(i) + ".b3dm";
        if (!std::filesystem::exists(folder + "/" + name))
            std::filesystem::copy_file(VEXA_EXAMPLE_TILE, folder + "/" + name);
        const double x = (i % side) * kTileSpacing, y = (i / side) * kTileSpacing;
        children.push_back({{"boundingVolume", {{"box", {0, 0, 5, 8, 0, 0, 0, 8, 0, 0, 0, 5}}}},
                            {"transform", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1}},
                            {"geometricError", 0},
                            {"content", {{"uri", name}}}});
    }
    const double half = side * kTileSpacing / 2;
    const double centre = half - kTileSpacing / 2;
    const nlohmann::json tileset = {
        {"asset", {{"version", "1.0"}}},
        {"geometricError", 1e6},
        {"root", {{"boundingVolume", {{"box", {centre, centre, 5, half, 0, 0, 0, half, 0, 0, 0, 5}}}},
                  {"geometricError", 1e6},
                  {"refine", "REPLACE"},
                  {"children", children}}}};
    std::ofstream(path) << tileset.dump();
    return path;
}

// One triangle's positions and indices, base64 in a data URI.
const char* const kTriangleBuffer =
    "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA=";

// `count` nodes showing one triangle on a grid: glTF 1.0 with every node a
// root (a layer of its own), or glTF 2.0 with the nodes under one root.
// Written as text: a million nodes would be a large tree to build first.
std::string WriteNodesModel(int count, bool gltf2)
{
    const std::string path = kWork + "/nodes-" + std::to_string(count) + (gltf2 ? "-2.0" : "-1.0") + ".gltf";
    if (std::filesystem::exists(path))
        return path;
    std::filesystem::create_directories(kWork);
    std::ofstream out(path);
    const int side = static_cast<int>(std::ceil(std::sqrt(count)));
    auto place = [side](int i) {
        return std::to_string((i % side) * 1.5) + "," + std::to_string((i / side) * 1.5) + ",0";
    };
    if (gltf2) {
        out << R"({"asset":{"version":"2.0"},"buffers":[{"uri":")" << kTriangleBuffer
            << R"(","byteLength":44}],"bufferViews":[{"buffer":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],)"
            << R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},)"
            << R"({"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}],)"
            << R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],"nodes":[)";
        for (int i = 0; i < count; ++i)
            out << R"({"mesh":0,"translation":[)" << place(i) << "]},";
        out << R"({"children":[)";
        for (int i = 0; i < count; ++i)
            out << (i ? "," : "") << i;
        out << R"(]}],"scene":0,"scenes":[{"nodes":[)" << count << "]}]}";
        return path;
    }
    out << R"({"asset":{"version":"1.0"},"buffers":{"b":{"uri":")" << kTriangleBuffer
        << R"(","byteLength":44}},"bufferViews":{"v":{"buffer":"b","byteLength":36,"target":34962},)"
        << R"("i":{"buffer":"b","byteOffset":36,"byteLength":6,"target":34963}},)"
        << R"("accessors":{"p":{"bufferView":"v","componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},)"
        << R"("x":{"bufferView":"i","componentType":5123,"count":3,"type":"SCALAR"}},)"
        << R"("meshes":{"m":{"primitives":[{"attributes":{"POSITION":"p"},"indices":"x"}]}},"nodes":{)";
    for (int i = 0; i < count; ++i)
        out << (i ? "," : "") << "\"n" << i << R"(":{"meshes":["m"],"matrix":[1,0,0,0,0,1,0,0,0,0,1,0,)" << place(i)
            << ",1]}";
    out << R"(},"scene":"s","scenes":{"s":{"nodes":[)";
    for (int i = 0; i < count; ++i)
        out << (i ? "," : "") << "\"n" << i << '"';
    out << "]}}}";
    return path;
}

std::uint32_t Read32(const std::string& bytes, size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

void Put32(std::string& bytes, size_t at, std::uint32_t value)
{
    std::memcpy(&bytes[at], &value, 4);
}

// The example's trees as one instanced tile of `count` plain instances (at
// positions of zeros, no batch table), beside the tree's glTF; its path.
std::string WriteInstancedTile(int count)
{
    const std::filesystem::path examples = std::filesystem::path(VEXA_EXAMPLE_TILE).parent_path();
    const std::string folder = kWork + "/instances-" + std::to_string(count);
    const std::string path = folder + "/trees.i3dm";
    if (std::filesystem::exists(path))
        return path;
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(examples / "tree.glb", folder + "/tree.glb",
                               std::filesystem::copy_options::overwrite_existing);
    std::ifstream in(examples / "trees.i3dm", std::ios::binary);
    const std::string trees((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr size_t kHeader = 32;
    const size_t tables = Read32(trees, 12) + Read32(trees, 16) + Read32(trees, 20) + Read32(trees, 24);
    std::string json = R"({"INSTANCES_LENGTH":)" + std::to_string(count) + R"(,"POSITION":{"byteOffset":0}})";
    json.append((8 - (kHeader + json.size()) % 8) % 8, ' ');
    std::string tile = trees.substr(0, kHeader) + json + std::string(size_t(count) * 12 + (count % 2) * 4, '\0') +
                       trees.substr(kHeader + tables);
    Put32(tile, 8, static_cast<std::uint32_t>(tile.size()));
    Put32(tile, 12, static_cast<std::uint32_t>(json.size()));
    Put32(tile, 16, static_cast<std::uint32_t>(size_t(count) * 12 + (count % 2) * 4));
    Put32(tile, 20, 0);
    Put32(tile, 24, 0);
    std::ofstream(path, std::ios::binary) << tile;
    return path;
}

// The input of `count` items, the same input of a tenth of them, a warm
// run's shader cache (when asked) and the empty scene run in turn. The cost
// of an item is the difference of the two inputs over the items between
// them, so that what a run costs whatever its size (the engine's start, the
// frame) falls out and the growth of the cost per item shows.
void BM_ViewerAtScale(benchmark::State& state, std::string (*input)(int), int count, bool withWarmRun)
{
    const std::string model = input(count), tenth = input(count / 10);
    const std::string cache = kWork + "/shader-cache-" + std::to_string(count);
    if (withWarmRun) {
        std::filesystem::remove_all(cache);
        Run(ViewerRun(model, cache));
    }
    double peak = 0.0, emptyPeak = 0.0;
    std::vector<vexabench::TimedPath> paths = {
        {"subject",
         [&] {
             const RunFigures run = Run(ViewerRun(model));
             peak = std::max(peak, run.peakBytes);
             return run.seconds;
         }},
        {"tenth", [&] { return Run(ViewerRun(tenth)).seconds; }},
        {"empty_scene", [&] {
             const RunFigures run = Run(ViewerRun(EmptyModel()));
             emptyPeak = std::max(emptyPeak, run.peakBytes);
             return run.seconds;
         }}};
    if (withWarmRun)
        paths.push_back({"baseline", [&] { return Run(ViewerRun(model, cache)).seconds; }});
    vexabench::RunInTurn(state, paths);
    const double items = count - count / 10;
    state.counters["per_item"] = (state.counters["subject"] - state.counters["tenth"]) / items;
    state.counters["average_per_item"] = (state.counters["subject"] - state.counters["empty_scene"]) / count;
    state.counters["per_second"] = count / state.counters["subject"];
    state.counters["peak_bytes"] = peak;
    state.counters["per_item_bytes"] = (peak - emptyPeak) / count;
}

std::string ManyTiles(int count)
{
    return WriteTileset(count, false);
}

std::string OneTileManyTimes(int count)
{
    return WriteTileset(count, true);
}

std::string RootNodes(int count)
{
    return WriteNodesModel(count, false);
}

std::string Entities2(int count)
{
    return WriteNodesModel(count, true);
}

std::string Name(const std::string& kind, int count)
{
    return "Scale/" + kind + "/" + std::to_string(count);
}

struct Series {
    std::string key;  // of the benchmarks' names
    std::string kind; // of the summary's lines
    std::string unit;  // "tile"
    std::string units; // "tiles"
    std::string (*input)(int);
    std::vector<int> counts; // each run with a tenth of it beside: 10,000 with 1,000
    bool withWarmRun;
};

void Register(const Series& series)
{
    for (int count : series.counts)
        benchmark::RegisterBenchmark(Name(series.key, count).c_str(), BM_ViewerAtScale, series.input, count,
                                     series.withWarmRun)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    const int lastCount = series.counts.back(), firstCount = series.counts.front();
    const std::string last = Name(series.key, lastCount), first = Name(series.key, firstCount);
    const std::string upTo = std::to_string(lastCount), from = std::to_string(firstCount);
    const std::string span = std::to_string(lastCount / 10) + " to " + upTo;
    const std::string firstSpan = std::to_string(firstCount / 10) + " to " + from;
    vexabench::Compare({"7", series.kind + ", per " + series.unit + " from " + span + " against from " + firstSpan,
                        {"per " + series.unit + ", " + span, last, "per_item"},
                        {firstSpan, first, "per_item"},
                        Goal::AtMost,
                        1.5});
    vexabench::Compare({"7", series.kind + ", per " + series.unit + " over the whole run less the empty scene, " + upTo +
                            " against " + from,
                        {upTo + " " + series.units, last, "average_per_item"},
                        {from + " " + series.units, first, "average_per_item"},
                        Goal::AtMost,
                        1.5});
    vexabench::Compare({"7", series.kind + ", " + series.units + " per second, whole run of " + upTo,
                        {upTo + " " + series.units, last, "per_second"},
                        {from + " " + series.units, first, "per_second"},
                        Goal::ReportOnly,
                        0.0});
    vexabench::Compare({"7", series.kind + ", peak memory above the empty scene per " + series.unit,
                        {upTo + " " + series.units, last, "per_item_bytes"},
                        {from + " " + series.units, first, "per_item_bytes"},
                        Goal::ReportOnly,
                        0.0});
    for (int count : series.counts)
        if (series.withWarmRun)
            vexabench::Compare({"7", series.kind + ", " + std::to_string(count) + " " + series.units +
                                         " without a shader cache against the driver's cache warm",
                                {"no shader cache", Name(series.key, count), "subject"},
                                {"--shader-cache warm", Name(series.key, count), "baseline"},
                                Goal::AtMost,
                                1.2});
}

// The million root nodes: once, against the limits of 60 s and 1 GiB; a
// refusal (exit 2, one line) is what the viewer gives past its limits.
void BM_MillionRoots(benchmark::State& state)
{
    const std::string model = WriteNodesModel(1000000, false);
    for (auto _ : state) {
        const RunFigures run = Run(ViewerRun(model, "", "1G"), false);
        state.SetIterationTime(run.seconds);
        state.counters["seconds"] = run.seconds;
        state.counters["peak_bytes"] = run.peakBytes;
        state.counters["refused"] = run.exitCode == 2 ? 1.0 : 0.0;
        if (run.exitCode != 0 && run.exitCode != 2)
            state.SkipWithError(run.errors.c_str());
    }
    state.counters["limit_seconds"] = 60.0;
    state.counters["limit_bytes"] = 1024.0 * 1024.0 * 1024.0;
}

const bool registered = [] {
    Register({"like_tiles", "like tiles", "tile", "tiles", ManyTiles, {1600, 16000}, true});
    Register({"one_tile_drawn_again", "one tile drawn again", "tile", "tiles", OneTileManyTimes, {2000, 20000},
              false});
    Register({"root_nodes_gltf1", "root nodes, glTF 1.0", "node", "nodes", RootNodes, {10000, 100000}, false});
    Register({"entities_gltf2", "entities, glTF 2.0", "entity", "entities", Entities2, {10000, 100000}, false});
    Register({"plain_instances", "plain instances of the trees (i3dm)", "instance", "instances", WriteInstancedTile,
              {20000, 200000}, false});
    benchmark::RegisterBenchmark("Scale/million_root_nodes", BM_MillionRoots)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    vexabench::Compare({"7", "a million root nodes (glTF 1.0), time", {"run", "Scale/million_root_nodes", "seconds"},
                        {"limit", "Scale/million_root_nodes", "limit_seconds"}, Goal::AtMost, 1.0});
    vexabench::Compare({"7", "a million root nodes (glTF 1.0), peak memory",
                        {"run", "Scale/million_root_nodes", "peak_bytes"},
                        {"limit", "Scale/million_root_nodes", "limit_bytes"}, Goal::AtMost, 1.0});
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    return vexabench::RunBenchmarks(argc, argv, false);
}
