// The opt-in shader cache (--shader-cache DIR). Off by default, so that the
// viewer writes nothing but its PNG. When on, compiled shaders are kept in
// DIR twice over: the GL driver's own disk cache is pointed there, and the
// engine's microcode cache (switched on through the library's
// SetSaveMicrocodesToCache) is read from and written to a file there.
#pragma once

#include <string>

namespace viewer {

class ShaderCache {
public:
    // An empty folder: the cache stays off.
    explicit ShaderCache(std::string folder);

    bool On() const { return !m_folder.empty(); }

    // Before the engine starts: makes the folder and points the driver's
    // cache at it. Throws ViewerError(kExitOutput) when the folder cannot
    // be made.
    void PrepareDriver() const;
    // Once the engine runs: asks for microcode to be kept and loads what an
    // earlier run saved.
    void Load() const;
    // After the frame: saves the microcode compiled in this run, if any.
    void Save() const;

private:
    std::string EngineFile() const;

    std::string m_folder;
};

} // namespace viewer
