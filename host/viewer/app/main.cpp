// vexa-gltf-view: renders a glTF model or 3D Tiles content to a PNG (or
// shows it in a window) through the library's exported operations, playing
// the host's part (see HostEngine.h); files, tiles and tilesets alike are
// opened through the scene library (ScenePicture.h).
#include "ContentList.h"
#include "FlightRun.h"
#include "ScenePicture.h"

#include "stages/ExitCodes.h"
#include "stages/Options.h"
#include "stages/OutputFile.h"
#include "stages/Timings.h"

#include "gltf/LoadError.h"

#include <VexaGltfScene/GltfScene.h>

#include <OgreException.h>

#include <iostream>

namespace viewer {

namespace {

constexpr const char* kVersion = "vexa-gltf-view 0.1.0";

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
    if (!options.fly.empty())
        return RunFlight(options, notes, runStart);
    const vexa::SceneInputKind kind = vexa::InputKindOf(options.input);
    if (kind == vexa::SceneInputKind::GltfOverWeb)
        throw ViewerError(kExitUsage, options.input + ": glTF files are read from disk; over http(s) only tilesets and tiles");
    if (options.list)
        return ListContent(options, notes);
    return RenderPicture(options, notes, runStart);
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
