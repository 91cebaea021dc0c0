/*
 * Starts the display and engine for a run, turns exceptions into the viewer's errors, and stops
 * everything again. StartEngine prepares the shader cache before the display exists and loads it
 * once the engine runs. StopEngine either destroys the engine or ends the process without
 * returning.
 */
#include "EngineRun.h"

#include "stages/ExitCodes.h"

#include "gltf/LoadError.h"

#include <OgreException.h>
#include <OgreHighLevelGpuProgramManager.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>

namespace viewer {

namespace {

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

// _Exit runs no destructors or exit handlers and need not flush, so buffered C++ and C output is
// written out first.
[[noreturn]] void EndProcess(int code)
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace

void StartEngine(const Options& options, const ShaderCache& cache, Notes& notes, RunningEngine& running)
{
    cache.PrepareDriver();
    running.display.emplace(options.width, options.height, notes, options.window);
    // The FreeImage codecs follow once the scene is read, if it has images.
    running.engine.emplace(options.width, options.height, options.background, &running.messages, false,
                           options.window);
    cache.Load();
}

void ThrowAsViewerError()
{
    try {
        // Rethrows the current exception to sort it by type; with none being handled this would
        // terminate the process. The std::exception handler comes last because it would also catch
        // the engine's exceptions and bad_alloc.
        throw;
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

size_t EnginePrograms()
{
    size_t count = 0;
    for (auto programs = Ogre::HighLevelGpuProgramManager::getSingleton().getResourceIterator();
         programs.hasMoreElements(); programs.moveNext())
        ++count;
    return count;
}

bool EndsWithoutEngineStop(const Options& options)
{
    return !kLeaksChecked && options.shaderCache.empty();
}

void StopEngine(const Options& options, RunningEngine& running, Timings& timings, Timings::Clock::time_point runStart)
{
    const Timings::Clock::time_point phase = Timings::Clock::now();
    const bool endNow = EndsWithoutEngineStop(options);
    if (endNow)
        running.engine->ReleaseLibrary();
    else
        running.engine.reset();
    // On a full stop the engine is already gone here, so the display outlives what renders on it.
    running.display.reset();
    timings.Add("engine stop", phase);
    if (options.timings)
        timings.Print(std::cerr, runStart);
    // The caller gets control back only after a full stop, so output and other work must be
    // finished before the call.
    if (endNow)
        EndProcess(kExitOk);
}

} // namespace viewer
