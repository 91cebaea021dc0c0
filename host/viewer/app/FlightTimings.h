// What --timings tells of a flight: each frame's time (the scene's Update
// and the engine's render, without the read-back and the PNG), the tiles
// loaded and unloaded over the flight, the frames it took after the path's
// end until nothing selected was loading, and the process's peak memory.
#pragma once

#include <VexaGltfScene/GltfScene.h>

#include <cstddef>
#include <iosfwd>
#include <vector>

namespace viewer {

class FlightTimings {
public:
    void AddFrame(double milliseconds, const vexa::SceneUpdateCounts& counts);
    void AddSettlingFrame(double milliseconds, const vexa::SceneUpdateCounts& counts);

    // Lines in the phases' style: "timings: frame median ... ms".
    void Print(std::ostream& out) const;

private:
    std::vector<double> m_frames;
    size_t m_settling = 0;
    size_t m_loaded = 0;
    size_t m_unloaded = 0;
};

} // namespace viewer
