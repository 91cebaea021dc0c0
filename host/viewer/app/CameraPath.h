// A camera flight: keys in increasing time, each the camera's position and
// the point it looks at; between two keys both move linearly with time,
// before the first and after the last the camera stands at that key.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace viewer {

struct CameraKey {
    double time = 0;
    std::array<double, 3> position{0, 0, 0};
    std::array<double, 3> target{0, 0, 0};
};

class CameraPath {
public:
    // `keys` are at least one, in increasing time (CameraPathFile.h checks).
    explicit CameraPath(std::vector<CameraKey> keys) : m_keys(std::move(keys)) {}

    double Start() const { return m_keys.front().time; }
    double End() const { return m_keys.back().time; }
    // Position and target at `time`; its `time` is `time`.
    CameraKey At(double time) const;

    // The moments of the frames: `frames` evenly from the start to the end
    // (one: the end), or every 1/fps seconds from the start with the end
    // as the last.
    std::vector<double> EvenFrames(long frames) const;
    std::vector<double> FramesAtRate(double fps) const;

private:
    std::vector<CameraKey> m_keys;
};

} // namespace viewer
