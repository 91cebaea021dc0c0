/*
 * Draws one scene, supplied by a reader callback, as a PNG, as a turntable of PNGs or in a window.
 * RenderScene runs the reader on a second thread while its own thread starts the engine, then
 * joins the two and hands the scene to BuildAndRender. There the models are lit, posed, framed by
 * the camera and built, in that order, before a frame is drawn. The scene stays in RenderScene's
 * frame throughout, because the window's callbacks and the picks refer to it instead of copying
 * it. When both the read and the engine start fail, the read's error is reported.
 */
#include "Render.h"

#include "EngineRun.h"

#include "stages/CameraSetup.h"
#include "stages/Display.h"
#include "stages/DisplayOptions.h"
#include "stages/EngineHolding.h"
#include "stages/EngineMessages.h"
#include "stages/Environment.h"
#include "stages/FeatureBounds.h"
#include "stages/FeatureProperties.h"
#include "stages/FrameFiles.h"
#include "stages/ExitCodes.h"
#include "stages/HostEngine.h"
#include "stages/OutputFile.h"
#include "stages/Picker.h"
#include "stages/PngFile.h"
#include "stages/Repose.h"
#include "stages/SceneBuild.h"
#include "stages/ShaderCache.h"
#include "stages/UploadedBytes.h"
#include "window/WindowRun.h"

#include "gltf/LoadError.h"

#include <OgreException.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <OgreRenderWindow.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <set>

namespace viewer {

namespace {

// What the reading thread hands back through its future. The thread times itself, since the one
// that waits can only measure its wait.
struct ReadScene {
    Scene scene;
    double milliseconds = 0.0;
};

// What the reading left to say, said before any engine work.
void SayWhatWasRead(const Options& options, const Scene& scene, Notes& notes)
{
    for (const SceneModel& m : scene.models) {
        for (const std::string& reading : m.model.lenient)
            notes.Say("read leniently: " + reading);
        // The output path is held against each model before any frame is written; after the PNG is
        // on disk the check would come too late.
        CheckOutputIsNoModelFile(options.output, m.model);
        for (const std::string& what : m.model.unsupported)
            notes.Unsupported(what);
    }
}

bool AnyImages(const std::deque<SceneModel>& models)
{
    for (const SceneModel& m : models)
        if (!m.model.images.Empty())
            return true;
    return false;
}

// The result keeps the addresses of budget and messages, so both must outlive the BuildScene call
// it is passed to.
SceneBuildSettings BuildSettingsOf(const Options& options, gltf::ReadBudget& budget, EngineMessages& messages)
{
    SceneBuildSettings settings;
    settings.images = ImageLimits{options.maxTextureSize, &budget};
    settings.messages = &messages;
    // These layers must be known before the build, because ApplyLayerOptions runs only once the
    // materials are made.
    for (const LayerAlpha& a : options.layerAlphas)
        settings.ownMaterialLayers.insert(a.layer);
    settings.alphaConstant = options.alphaConstant;
    // Only the window asks for a feature's box, through featureBoxOf, so a picture run leaves them
    // off.
    settings.featureBoxes = options.window;
    return settings;
}

std::string WrittenLine(const Options& options, const Scene& scene, const SceneBuilt& built, size_t drawCalls)
{
    const std::string entities = std::to_string(built.counts.entities) + " entities, " +
                                 std::to_string(built.counts.subMeshes) + " sub-meshes";
    // Tests whether a count is set, not its value: 0 tiles still takes the longer form. With 3
    // tiles, 5 entities, 7 sub-meshes, 9 draw calls and 2 programs that form reads "(3 tiles, 5
    // entities, 7 sub-meshes, 9 draw calls, 2 programs)".
    if (!scene.tiles)
        return "wrote " + options.output + " (" + entities + ", " + std::to_string(drawCalls) + " draw calls)";
    return "wrote " + options.output + " (" + std::to_string(*scene.tiles) + " tiles, " + entities + ", " +
           std::to_string(drawCalls) + " draw calls, " + std::to_string(EnginePrograms()) + " programs)";
}

// The window's figures of what it shows.
std::string ShownLine(const Scene& scene, const SceneBuilt& built)
{
    const std::string entities = std::to_string(built.counts.entities) + " entities";
    return scene.tiles ? std::to_string(*scene.tiles) + " tiles, " + entities : entities;
}

// A picked feature's row of its tile's batch table.
PropertiesOf PropertiesIn(const Scene& scene)
{
    // The lambda holds a reference, so it may be called only while the scene lives; the row is
    // looked up at each hit.
    return [&scene](const PickHit& hit) { return FeatureProperties(scene.models, hit); };
}

// The same, each named, for the window's corner.
std::vector<std::pair<std::string, std::string>> ShownCounts(const Scene& scene, const SceneBuilt& built)
{
    std::vector<std::pair<std::string, std::string>> counts;
    if (scene.tiles)
        counts.emplace_back("tiles", std::to_string(*scene.tiles));
    counts.emplace_back("entities", std::to_string(built.counts.entities));
    return counts;
}

// A turntable: each frame's camera turned about the scene's middle, the
// uniforms the host computes from the view set anew for it.
void RenderOrbit(const Options& options, Scene& scene, const std::vector<gltf::Vector3>& fit, HostEngine& engine,
                 Notes& notes)
{
    // Converted before dividing: 800 by 600 gives 1.333, where whole numbers would give 1.
    const double aspect = double(options.width) / double(options.height);
    for (int frame = 0; frame < options.orbit; ++frame) {
        const gltf::ViewRequest request = gltf::OrbitRequest(fit, aspect, ViewRequestOf(options), frame, options.orbit);
        // The camera is fitted first, as the argument, and FollowView works from the resulting
        // view. Both must precede RenderRgb, or the frame would be drawn with the uniforms of the
        // one before.
        FollowView(scene.models, FitCameraToPoints(fit, engine, options.input, request));
        const std::string file = FrameFile(options.output, frame, options.orbit);
        WritePng(file, engine.RenderRgb(), options.width, options.height);
        notes.Say("wrote " + file + " " + CameraNote(request.eye, request.target));
    }
}

void BuildAndRender(const Options& options, Scene& scene, Notes& notes, gltf::ReadBudget& budget,
                    RunningEngine& running, const ShaderCache& cache, Timings& timings)
{
    HostEngine& engine = *running.engine;
    Timings::Clock::time_point phase = Timings::Clock::now();
    // Every failure becomes the viewer's own error while the engine still
    // runs: an engine exception may carry code of a plugin that stopping the
    // engine unloads.
    try {
        if (AnyImages(scene.models))
            engine.AddImageFormats();
        // Kept until after the build, because Used() decides below whether the --environment note
        // is due.
        EnvironmentLight environment(options.environment);
        for (SceneModel& m : scene.models)
            environment.Light(m.model);
        // Posed before the outline is taken, so that the camera frames the models as they stand at
        // the chosen moment.
        PoseModels(scene.models, options.time);
        // The camera comes first: uniforms the host computes follow it.
        std::vector<gltf::Vector3> fit = OutlineOf(scene.models);
        // Only an outline without a single point gives way to the reader's substitute. A single
        // tile's reader sets none, so fit can stay empty and is passed on that way.
        if (fit.empty())
            fit = scene.emptyOutline;
        const prepare::ViewState view = SetUpCamera(scene.models, fit, options.camera, engine, notes, options.input,
                                                     ViewRequestOf(options));
        // The same budget goes to the image limits in BuildSettingsOf, so the models and their
        // images share one allowance.
        ChargeUncharged(scene.models, budget);
        const SceneBuilt built = BuildScene(scene.models, view, BuildSettingsOf(options, budget, running.messages), notes);
        // The reader's reason goes before the build's. A reason alone is not reported: the note
        // also needs an entity count of zero.
        const std::string& why = scene.whyNothingIsDrawn.empty() ? built.whyNothingIsDrawn : scene.whyNothingIsDrawn;
        if (built.counts.entities == 0 && !why.empty())
            notes.Say("nothing drawn: " + why);
        ApplyLayerOptions(options);
        if (!options.layerAlphas.empty() && !built.alphaConstantFound)
            notes.Say("note: no material has a constant \"" + options.alphaConstant +
                      "\", so --layer-alpha changes nothing (--alpha-constant names the constant)");
        if (!options.environment.empty() && options.environment != "none" && !environment.Used())
            notes.Say("note: no material takes light from its surroundings (glTF 2.0 materials do), so "
                      "--environment changes nothing");
        // Each return below switches the effects off again; a new early return must do the same.
        SwitchEffectsOn(options.effects);
        // Has to follow BuildScene, which works from the models' data. The flag matters because a
        // window goes on using the models afterwards.
        ReleaseUploadedBytes(scene.models, options.window);
        phase = timings.Add("build", phase);
        if (options.window) {
            // The callbacks refer to scene and engine, which both outlive the RunWindow call.
            WindowScene shown;
            shown.viewMoved = [&scene, &engine] { FollowView(scene.models, CurrentView(engine)); };
            shown.summary = ShownLine(scene, built);
            shown.counts = ShownCounts(scene, built);
            shown.propertiesOf = PropertiesIn(scene);
            shown.featureBoxOf = [&scene](const PickHit& hit) { return FeatureBoxOf(scene.models, hit); };
            // Reposes with the view of that instant, not the one the scene was built with, as the
            // user may have moved the camera since.
            shown.poseAt = [&scene, &engine](double seconds) {
                ReposeModels(scene.models, seconds, CurrentView(engine));
            };
            shown.animationsLength = AnimationsEnd(scene.models);
            if (std::any_of(scene.models.begin(), scene.models.end(),
                            [](const SceneModel& m) { return m.model.morphWeightsAnimated; }))
                notes.Say("note: space plays the node animations and skins; morph weights stay as at the moment "
                          "shown (they are morphed into the meshes as the file is read: --time picks another)");
            // With --time 2.5 the window starts at 2.5 seconds, without it at 0.
            shown.startMoment = options.time.value_or(0.0);
            RunWindow(options, engine, shown);
            timings.Add("window", phase);
            SwitchEffectsOff(options.effects);
            return;
        }
        if (options.orbit) {
            RenderOrbit(options, scene, fit, engine, notes);
            timings.Add("frames, read-backs and PNGs", phase);
            SwitchEffectsOff(options.effects);
            cache.Save();
            // Picks come after the last frame and so use the camera where the turntable left it:
            // of 8 frames, at frame 7.
            PrintPicks(options, engine, std::cout, PropertiesIn(scene));
            return;
        }
        const std::vector<std::uint8_t> rgb = engine.RenderRgb();
        // Taken right after the frame, since Ogre's figures describe the window's latest update
        // and later work could render again.
        const size_t drawCalls = engine.Window()->getStatistics().batchCount;
        phase = timings.Add("frame and read-back", phase);
        SwitchEffectsOff(options.effects);
        // Saved after drawing, because programs first needed by the frame exist only by then.
        cache.Save();
        WritePng(options.output, rgb, options.width, options.height);
        PrintPicks(options, engine, std::cout, PropertiesIn(scene));
        timings.Add("PNG", phase);
        notes.Say(WrittenLine(options, scene, built, drawCalls));
    } catch (...) {
        // Takes no argument and so depends on the exception being handled: the call must stay
        // inside the catch block.
        ThrowAsViewerError();
    }
}

} // namespace

// The budget belongs to the reading thread until reading.get() returns; this thread may use it
// only after that.
int RenderScene(const Options& options, Notes& notes, gltf::ReadBudget& budget, const SceneReader& read,
                Timings::Clock::time_point runStart)
{
    // The scene is read and decoded while the engine starts: the readers
    // touch no engine, so every engine call stays on this thread.
    Timings timings;
    // The async policy forces a real thread; a deferred read would start only at get(), after the
    // engine. The future's destructor waits for the thread, so the captured reference to read
    // stays valid even when an exception leaves this function.
    std::future<ReadScene> reading = std::async(std::launch::async, [&read] {
        const Timings::Clock::time_point start = Timings::Clock::now();
        ReadScene done{read()};
        done.milliseconds = std::chrono::duration<double, std::milli>(Timings::Clock::now() - start).count();
        return done;
    });
    const ShaderCache cache(options.shaderCache);
    RunningEngine running;
    Timings::Clock::time_point phase = Timings::Clock::now();
    try {
        StartEngine(options, cache, notes, running);
    } catch (...) {
        reading.get(); // a fault of the input is told before one of the engine
        throw;
    }
    phase = timings.Add("engine start", phase);
    // Declared after running and so destroyed before it when an exception unwinds.
    ReadScene done = reading.get();
    malloc_trim(0); // what the reading thread's heap no longer holds
    // The two figures overlap and must not be summed: a read of 900 ms beside an engine start of
    // 600 ms shows a wait of about 300 ms.
    timings.Add("read and decode the file", done.milliseconds);
    timings.Add("wait for the file", phase);
    SayWhatWasRead(options, done.scene, notes);
    BuildAndRender(options, done.scene, notes, budget, running, cache, timings);
    StopEngine(options, running, timings, runStart);
    return kExitOk;
}

} // namespace viewer
