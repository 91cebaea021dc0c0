// vexa-gltf-view: renders a glTF 1.0 model to a PNG through the library's
// exported operations, playing the host's part (see HostEngine.h).
#include "TileRun.h"

#include "stages/CameraSetup.h"
#include "stages/Display.h"
#include "stages/DisplayOptions.h"
#include "stages/EngineHolding.h"
#include "stages/EngineMessages.h"
#include "stages/Environment.h"
#include "stages/ExitCodes.h"
#include "stages/HostEngine.h"
#include "stages/Listing.h"
#include "stages/MaterialStage.h"
#include "stages/MeshStage.h"
#include "stages/NodeStage.h"
#include "stages/Notes.h"
#include "stages/Options.h"
#include "stages/OutputFile.h"
#include "stages/Picker.h"
#include "stages/PngFile.h"
#include "stages/ShaderCache.h"
#include "stages/Timings.h"

#include "gltf/LoadError.h"
#include "gltf/Loader.h"
#include "gltf/ScenePose.h"
#include "prepare/InstancedNodes.h"

#include <OgreException.h>
#include <OgreRenderWindow.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <set>
#include <iostream>
#include <optional>

namespace viewer {

namespace {

constexpr std::uintmax_t kLargeFileBytes = 64u << 20; // inputs that show progress from the start
constexpr const char* kVersion = "vexa-gltf-view 0.1.0";

// A variant the file lacks is refused as an unknown node of --camera is.
void RequireVariant(const std::string& variant, const gltf::Model& model)
{
    if (variant.empty() || std::find(model.variants.begin(), model.variants.end(), variant) != model.variants.end())
        return;
    std::string known;
    for (const std::string& name : model.variants)
        known += (known.empty() ? "" : ", ") + gltf::Quote(name);
    throw ViewerError(kExitUsage, "--variant: the model has no material variant " + gltf::Quote(variant) +
                                      (known.empty() ? " (it has none)" : " (it has " + known + ")"));
}

gltf::Model Load(const Options& options, Notes& notes, gltf::ReadBudget& budget)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(options.input, error);
    if (!error && size >= kLargeFileBytes)
        notes.ShowProgress();
    const gltf::Progress progress = [&notes](const std::string& stage, double fraction) {
        if (notes.ProgressDue())
            notes.Say("loading: " + stage + " (" + std::to_string(int(fraction * 100)) + " %)");
    };
    gltf::Model model = gltf::LoadModel(options.input, progress, &budget, options.time, options.variant);
    RequireVariant(options.variant, model);
    prepare::PrepareInstancedNodes(model);
    return model;
}

// Why a model put nothing on screen, in a few words.
std::string WhyNothingIsDrawn(const std::vector<gltf::PlacedNode>& placed, const MeshStage& meshes)
{
    if (placed.empty())
        return "the scene has no nodes";
    const bool anyMesh = std::any_of(placed.begin(), placed.end(),
                                     [](const gltf::PlacedNode& p) { return !p.node->meshes.empty(); });
    if (!anyMesh)
        return "no node of the scene shows a mesh";
    if (meshes.SubMeshCount() == 0)
        return "no mesh of the scene has a primitive that can be drawn";
    return "no entity was placed";
}

void NoteLayerAlphaWithoutConstant(const Options& options, const MaterialStage& materials, Notes& notes)
{
    if (!options.layerAlphas.empty() && !materials.AnyHasUniform(options.alphaConstant))
        notes.Say("note: no material has a constant \"" + options.alphaConstant +
                  "\", so --layer-alpha changes nothing (--alpha-constant names the constant)");
}

// The engine as the viewer runs it: the display it renders on, the engine
// itself and the shader cache, started in that order on this thread.
struct RunningEngine {
    std::optional<Display> display;
    EngineMessages messages; // hears the engine from its start, so outlives it
    std::optional<HostEngine> engine;
};

void StartEngine(const Options& options, const ShaderCache& cache, Notes& notes, RunningEngine& running)
{
    cache.PrepareDriver();
    running.display.emplace(options.width, options.height, notes);
    // The FreeImage codecs follow once the model is read, if it has images.
    running.engine.emplace(options.width, options.height, options.background, &running.messages, false);
    cache.Load();
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeaksChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLeaksChecked = true;
#else
constexpr bool kLeaksChecked = false;
#endif
#else
constexpr bool kLeaksChecked = false;
#endif

// Once the picture is written, the engine's stop (scene, resources, GL
// context, plugins, the parsed model) changes nothing anyone sees, and the
// process's end gives all of it back at once. The engine is stopped after
// all where a leak check looks at the process's end, and where the driver's
// shader cache is written: the driver finishes its cache writes when its
// context goes.
bool EndsWithoutEngineStop(const Options& options)
{
    return !kLeaksChecked && options.shaderCache.empty();
}

[[noreturn]] void EndProcess(int code)
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}

struct LoadedModel {
    gltf::Model model;
    double milliseconds = 0.0;
};

// Once the model is built, its buffers are in the engine's vertex and index
// buffers and its images in textures: the file's bytes are given back
// before the frame, the largest demand of the run.
void ReleaseUploadedBytes(gltf::Model& model)
{
    for (gltf::Buffer& buffer : model.buffers)
        std::vector<std::uint8_t>().swap(buffer.data);
    for (gltf::Image& image : model.images) {
        std::vector<std::uint8_t>().swap(image.bytes);
        std::vector<std::uint8_t>().swap(image.computed.data);
    }
    malloc_trim(0);
}

void Render(const Options& options, gltf::Model& model, const Names& names, Notes& notes,
            gltf::ReadBudget& budget, HostEngine& engine, EngineMessages& messages, const ShaderCache& cache,
            Timings& timings)
{
    Timings::Clock::time_point phase = Timings::Clock::now();
    // Every failure becomes the viewer's own error while the engine still
    // runs: an engine exception may carry code of a plugin that stopping the
    // engine unloads.
    try {
        if (!model.images.Empty())
            engine.AddImageFormats();
        LightWithEnvironment(model, options.environment);
        const gltf::ScenePose pose = gltf::PoseScene(model, options.time);
        // The camera comes first: uniforms the host computes follow it.
        const UniformContext context{pose,
                                     SetUpCamera(model, pose, options.camera, engine, notes, ViewRequestOf(options))};
        ChargeEngineObjects(budget, model.path, ObjectsOf(model, pose));
        MaterialStage materials(model, names, notes, context, ImageLimits{options.maxTextureSize, &budget}, &messages);
        std::set<std::string> fadedLayers;
        for (const LayerAlpha& a : options.layerAlphas)
            fadedLayers.insert(a.layer);
        materials.GiveOwnMaterials(fadedLayers);
        MeshStage meshes(model, names, notes, materials);
        const PlacementSummary summary = PlaceNodes(model.path, pose, names, notes, meshes);
        if (summary.entities == 0)
            notes.Say("nothing drawn: " + WhyNothingIsDrawn(pose.placed, meshes));
        ApplyLayerOptions(options);
        NoteLayerAlphaWithoutConstant(options, materials, notes);
        SwitchEffectsOn(options.effects);
        ReleaseUploadedBytes(model);
        phase = timings.Add("build", phase);
        const std::vector<std::uint8_t> rgb = engine.RenderRgb();
        const size_t drawCalls = engine.Window()->getStatistics().batchCount;
        phase = timings.Add("frame and read-back", phase);
        SwitchEffectsOff(options.effects);
        cache.Save();
        WritePng(options.output, rgb, options.width, options.height);
        PrintPicks(options, engine, std::cout);
        timings.Add("PNG", phase);
        notes.Say("wrote " + options.output + " (" + std::to_string(summary.entities) + " entities, " +
                  std::to_string(meshes.SubMeshCount()) + " sub-meshes, " + std::to_string(drawCalls) +
                  " draw calls)");
    } catch (const ViewerError&) {
        throw;
    } catch (const gltf::LoadError&) {
        throw;
    } catch (const Ogre::Exception& e) {
        throw ViewerError(kExitEngine, "the engine failed: " + e.getDescription());
    } catch (const std::bad_alloc&) {
        throw ViewerError(kExitEngine, "out of memory");
    } catch (const std::exception& e) {
        throw ViewerError(kExitEngine, std::string("the engine failed: ") + e.what());
    }
}

int Run(int argc, const char* const* argv)
{
    const Timings::Clock::time_point runStart = Timings::Clock::now();
    const Options options = ParseOptions(argc, argv);
    if (options.help) {
        std::cout << UsageText();
        return kExitOk;
    }
    if (options.version) {
        std::cout << kVersion << "\n";
        return kExitOk;
    }
    if (!options.list)
        CheckOutputBeforeWork(options.output, options.input);
    Notes notes(options.quiet, options.progress);
    if (tileview::IsTileInput(options.input))
        return tileview::RunTiles(options, notes);
    gltf::ReadBudget budget(options.maxBytes);
    const Names names(std::filesystem::path(options.input).stem().string());
    if (options.list) {
        const gltf::Model model = Load(options, notes, budget);
        for (const std::string& reading : model.lenient)
            notes.Say("read leniently: " + reading);
        PrintListing(model, names, std::cout);
        return kExitOk;
    }

    // The file is read and decoded while the engine starts: the loader
    // touches no engine, so every engine call stays on this thread.
    Timings timings;
    std::future<LoadedModel> loading = std::async(std::launch::async, [&options, &notes, &budget] {
        const Timings::Clock::time_point start = Timings::Clock::now();
        LoadedModel loaded{Load(options, notes, budget)};
        loaded.milliseconds = std::chrono::duration<double, std::milli>(Timings::Clock::now() - start).count();
        return loaded;
    });
    const ShaderCache cache(options.shaderCache);
    RunningEngine running;
    Timings::Clock::time_point phase = Timings::Clock::now();
    try {
        StartEngine(options, cache, notes, running);
    } catch (...) {
        loading.get(); // a fault of the input is told before one of the engine
        throw;
    }
    phase = timings.Add("engine start", phase);
    LoadedModel loaded = loading.get();
    malloc_trim(0); // what the reading thread's heap no longer holds
    timings.Add("read and decode the file", loaded.milliseconds);
    phase = timings.Add("wait for the file", phase);
    gltf::Model& model = loaded.model;
    for (const std::string& reading : model.lenient)
        notes.Say("read leniently: " + reading);
    CheckOutputIsNoModelFile(options.output, model);
    for (const std::string& what : model.unsupported)
        notes.Unsupported(what);
    Render(options, model, names, notes, budget, *running.engine, running.messages, cache, timings);
    phase = Timings::Clock::now();
    if (EndsWithoutEngineStop(options)) {
        running.engine->ReleaseLibrary();
        running.display.reset();
        timings.Add("engine stop", phase);
        if (options.timings)
            timings.Print(std::cerr, runStart);
        EndProcess(kExitOk);
    }
    running.engine.reset();
    running.display.reset();
    timings.Add("engine stop", phase);
    if (options.timings)
        timings.Print(std::cerr, runStart);
    return kExitOk;
}

} // namespace

} // namespace viewer

int main(int argc, char** argv)
{
    using namespace viewer;
    try {
        return Run(argc, argv);
    } catch (const ViewerError& e) {
        std::cerr << "vexa-gltf-view: " << e.what() << "\n";
        return e.Code();
    } catch (const gltf::LoadError& e) {
        std::cerr << "vexa-gltf-view: " << e.what() << "\n";
        return kExitInput;
    } catch (const Ogre::Exception& e) {
        std::cerr << "vexa-gltf-view: the engine failed: " << e.getDescription() << "\n";
        return kExitEngine;
    } catch (const std::bad_alloc&) {
        std::cerr << "vexa-gltf-view: out of memory\n";
        return kExitEngine;
    } catch (const std::exception& e) {
        std::cerr << "vexa-gltf-view: " << e.what() << "\n";
        return kExitEngine;
    }
}
