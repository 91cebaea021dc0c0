/*
 * Renders an input through the scene library, which does the reading and building, while this code
 * owns the engine, the camera and the output. RenderPicture reads on a second thread during engine
 * start, checks the result, and lets BuildAndRender attach the engine's scene manager, build,
 * place the camera and draw. After each camera placement scene.Update must run before the next
 * frame, as the view's values come from it. The scene has to be closed before the engine stops,
 * unless the process is about to end without stopping it.
 */
#include "ScenePicture.h"

#include "EngineRun.h"
#include "SceneOpening.h"
#include "WindowStart.h"

#include "stages/CameraFit.h"
#include "stages/DisplayOptions.h"
#include "stages/ExitCodes.h"
#include "stages/FrameFiles.h"
#include "stages/OutputFile.h"
#include "stages/Picker.h"
#include "stages/PngFile.h"

#include "window/WindowRun.h"

#include "gltf/FittedView.h"
#include "gltf/LoadError.h"

#include <VexaGltfScene/GltfScene.h>

#include <OgreException.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <OgreRenderWindow.h>

#include <malloc.h>

#include <future>
#include <iostream>

namespace viewer {

namespace {

// A failed read travels as a value in result, not as an exception, so whoever takes it from the
// future must pass it to Require.
struct SceneRead {
    vexa::SceneResult result;
    double milliseconds = 0.0;
};

std::vector<gltf::Vector3> PointsOf(const std::vector<std::array<double, 3>>& outline)
{
    // The braces hold two iterators, so this is the vector's range constructor: 8 corners give 8
    // points, and an empty outline gives an empty vector.
    return {outline.begin(), outline.end()};
}

std::string WrittenLine(const Options& options, const vexa::SceneContent& content, size_t drawCalls)
{
    const std::string entities =
        std::to_string(content.entities) + " entities, " + std::to_string(content.subMeshes) + " sub-meshes";
    // The kind of input decides the form, not the count: a single tile still gets its tile and
    // program figures, a glTF file never does.
    if (vexa::InputKindOf(options.input) == vexa::SceneInputKind::GltfFile)
        return "wrote " + options.output + " (" + entities + ", " + std::to_string(drawCalls) + " draw calls)";
    return "wrote " + options.output + " (" + std::to_string(content.tiles) + " tiles, " + entities + ", " +
           std::to_string(drawCalls) + " draw calls, " + std::to_string(EnginePrograms()) + " programs)";
}

// --camera: the content's own (a node's, or the first there is), or the
// fitted view of what it draws.
void PlaceCamera(const Options& options, vexa::GltfScene& scene, const std::vector<gltf::Vector3>& fit,
                 HostEngine& engine, Notes& notes)
{
    if (options.camera != "fit") {
        // "file" is handed on as an empty name, meaning no particular node; any other value is
        // taken as the name to look for.
        const vexa::SceneResult placed = scene.UseContentCamera(engine.Camera(), engine.Viewport(),
                                                                options.camera == "file" ? "" : options.camera);
        if (placed)
            return;
        // Only NotFound goes on to the fitted view below; every other failure is thrown.
        if (placed.kind != vexa::SceneErrorKind::NotFound)
            Require(placed);
        notes.Say("the file has no camera in its scene; fitting the view to the scene");
    }
    FrameScenePoints(fit, engine, options.input, ViewRequestOf(options));
}

void SayWhatTheOptionsChange(const Options& options, const vexa::SceneContent& content, Notes& notes)
{
    if (content.entities == 0 && !content.whyNothingIsDrawn.empty())
        notes.Say("nothing drawn: " + content.whyNothingIsDrawn);
    if (!options.layerAlphas.empty() && !content.alphaConstantFound)
        notes.Say("note: no material has a constant \"" + options.alphaConstant +
                  "\", so --layer-alpha changes nothing (--alpha-constant names the constant)");
    if (!options.environment.empty() && options.environment != "none" && !content.environmentUsed)
        notes.Say("note: no material takes light from its surroundings (glTF 2.0 materials do), so "
                  "--environment changes nothing");
}

// --pick: one line for each pixel asked, as the scene's camera sees it now.
void PrintPicks(const Options& options, vexa::GltfScene& scene, HostEngine& engine, std::ostream& out)
{
    for (const auto& [x, y] : options.picks) {
        const vexa::ScenePick pick = scene.Pick(engine.Viewport(), x, y);
        // Filled by position, so the order here must follow PickHit's own.
        const PickHit hit{pick.hit, pick.entity, pick.node, pick.layer, pick.feature};
        // A pick without properties becomes a JSON null, because parsing an empty string would
        // throw.
        const nlohmann::ordered_json properties =
            pick.properties.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json::parse(pick.properties);
        out << PickLine(x, y, hit, properties) << "\n";
    }
    out.flush();
}

// A turntable: each frame's camera turned about the scene's middle, the
// view's values set anew for it.
void RenderOrbit(const Options& options, vexa::GltfScene& scene, const std::vector<gltf::Vector3>& fit,
                 HostEngine& engine, Notes& notes)
{
    const double aspect = double(options.width) / double(options.height);
    for (int frame = 0; frame < options.orbit; ++frame) {
        const gltf::ViewRequest request = gltf::OrbitRequest(fit, aspect, ViewRequestOf(options), frame, options.orbit);
        FitCameraToPoints(fit, engine, options.input, request);
        // Between moving the camera and RenderRgb, or the frame would be drawn with the view
        // values of the previous angle.
        scene.Update(engine.Camera(), engine.Viewport());
        const std::string file = FrameFile(options.output, frame, options.orbit);
        WritePng(file, engine.RenderRgb(), options.width, options.height);
        notes.Say("wrote " + file + " " + CameraNote(request.eye, request.target));
    }
}

void BuildAndRender(const Options& options, vexa::GltfScene& scene, bool hasImages, Notes& notes,
                    RunningEngine& running, const ShaderCache& cache, Timings& timings)
{
    HostEngine& engine = *running.engine;
    Timings::Clock::time_point phase = Timings::Clock::now();
    // Every failure becomes the viewer's own error while the engine still
    // runs: an engine exception may carry code of a plugin that stopping the
    // engine unloads.
    try {
        if (hasImages)
            engine.AddImageFormats();
        // The scene was made with no scene manager, as there was no engine yet, so it must get one
        // before Build.
        scene.UseSceneManager(engine.Scene());
        Require(scene.Build());
        const std::vector<gltf::Vector3> fit = PointsOf(scene.Content().outline);
        PlaceCamera(options, scene, fit, engine, notes);
        // Needed even for a single picture: Build ran before the camera was placed.
        scene.Update(engine.Camera(), engine.Viewport());
        // Closed while the first tiles came: the run ends as after the window.
        const bool windowOpen = options.window && FitToFirstTiles(options, scene, engine);
        // Asked for anew, since tiles that came during FitToFirstTiles may have changed the counts
        // since the outline was taken.
        const vexa::SceneContent content = scene.Content();
        SayWhatTheOptionsChange(options, content, notes);
        ApplyLayerOptions(options);
        SwitchEffectsOn(options.effects);
        phase = timings.Add("build", phase);
        if (options.window) {
            // False when the window was closed during the wait for tiles. The timing and the
            // switching off of effects still follow.
            if (windowOpen)
                RunWindow(options, engine, scene);
            timings.Add("window", phase);
            SwitchEffectsOff(options.effects);
            return;
        }
        if (options.orbit) {
            RenderOrbit(options, scene, fit, engine, notes);
            timings.Add("frames, read-backs and PNGs", phase);
            SwitchEffectsOff(options.effects);
            cache.Save();
            // The camera still stands at the last frame's angle, so that is the view the picks are
            // answered for.
            PrintPicks(options, scene, engine, std::cout);
            return;
        }
        const std::vector<std::uint8_t> rgb = engine.RenderRgb();
        // Read before the picks, which could render again and replace the figures of the picture's
        // own frame.
        const size_t drawCalls = engine.Window()->getStatistics().batchCount;
        phase = timings.Add("frame and read-back", phase);
        SwitchEffectsOff(options.effects);
        cache.Save();
        WritePng(options.output, rgb, options.width, options.height);
        PrintPicks(options, scene, engine, std::cout);
        timings.Add("PNG", phase);
        notes.Say(WrittenLine(options, content, drawCalls));
    } catch (...) {
        ThrowAsViewerError();
    }
}

} // namespace

int RenderPicture(const Options& options, Notes& notes, Timings::Clock::time_point runStart)
{
    Timings timings;
    // Made first, so that the scene closes while the engine still runs.
    RunningEngine running;
    // Starts with a null scene manager so that reading can begin before the engine exists;
    // BuildAndRender supplies the real one.
    vexa::GltfScene scene(nullptr);
    // Set before the read starts, so that its notes are heard too. The callback refers to notes,
    // which belongs to the caller and outlives the scene.
    scene.SendNotesTo([&notes](const std::string& line) { notes.Say(line); });
    // The content is read and decoded while the engine starts: the reading
    // touches no engine, so every engine call stays on this thread.
    std::future<SceneRead> reading = std::async(std::launch::async, [&options, &scene] {
        const Timings::Clock::time_point start = Timings::Clock::now();
        // The window gets the options without a picture view, since its camera will move; a
        // picture or turntable passes its size and view along.
        SceneRead done{scene.Read(options.input, options.window ? OpenOptionsOf(options) : PictureOpenOptionsOf(options))};
        done.milliseconds = std::chrono::duration<double, std::milli>(Timings::Clock::now() - start).count();
        return done;
    });
    const ShaderCache cache(options.shaderCache);
    Timings::Clock::time_point phase = Timings::Clock::now();
    try {
        StartEngine(options, cache, notes, running);
    } catch (...) {
        // Waits for the read to end. If it failed, Require throws its error in place of the
        // engine's; if not, the engine's error goes on.
        Require(reading.get().result); // a fault of the input is told before one of the engine
        throw;
    }
    phase = timings.Add("engine start", phase);
    const SceneRead done = reading.get();
    malloc_trim(0); // what the reading thread's heap no longer holds
    timings.Add("read and decode the file", done.milliseconds);
    timings.Add("wait for the file", phase);
    // Checked only after both timings are recorded, and before Content() is asked for what was
    // read.
    Require(done.result);
    const vexa::SceneContent read = scene.Content();
    // Must come before BuildAndRender, which writes the output.
    CheckOutputIsNoFileRead(options.output, read.files);
    BuildAndRender(options, scene, read.hasImages, notes, running, cache, timings);
    // Closing is skipped when the process ends without an engine stop, as the memory goes back
    // anyway. Otherwise it must happen here, while the engine still runs.
    if (!EndsWithoutEngineStop(options))
        scene.Close();
    StopEngine(options, running, timings, runStart);
    return kExitOk;
}

} // namespace viewer
