/*
 * Interpolates a camera between timed keys and works out the moments at which a flight's frames
 * are taken. At() expects strictly increasing times, since it divides by the gap between two
 * neighbouring keys.
 */
#include "CameraPath.h"

#include <algorithm>
#include <cmath>

namespace viewer {

namespace {

std::array<double, 3> Between(const std::array<double, 3>& a, const std::array<double, 3>& b, double share)
{
    return {a[0] + share * (b[0] - a[0]), a[1] + share * (b[1] - a[1]), a[2] + share * (b[2] - a[2])};
}

} // namespace

CameraKey CameraPath::At(double time) const
{
    const auto after = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                        [](double t, const CameraKey& key) { return t < key.time; });
    // The search finds the first key later than the time, so a time equal to a key's own starts
    // from that key with share 0.
    CameraKey at = after == m_keys.begin() ? m_keys.front() : after == m_keys.end() ? m_keys.back() : *(after - 1);
    if (after != m_keys.begin() && after != m_keys.end()) {
        const CameraKey& before = *(after - 1);
        // With keys at 2 and 6, time 3 gives 0.25.
        const double share = (time - before.time) / (after->time - before.time);
        at.position = Between(before.position, after->position, share);
        at.target = Between(before.target, after->target, share);
    }
    at.time = time;
    return at;
}

std::vector<double> CameraPath::EvenFrames(long frames) const
{
    if (frames <= 1)
        return {End()};
    std::vector<double> moments;
    for (long frame = 0; frame < frames; ++frame)
        moments.push_back(frame + 1 == frames ? End() : Start() + (End() - Start()) * double(frame) / double(frames - 1));
    return moments;
}

std::vector<double> CameraPath::FramesAtRate(double fps) const
{
    std::vector<double> moments;
    // Counted, not summed, so that a long flight's frames do not drift.
    const long before = long(std::ceil((End() - Start()) * fps - 1e-9));
    // The 1e-9 stops rounding from adding a frame just before the end: 1 s at 2 fps gives 0, 0.5
    // and then 1.
    for (long frame = 0; frame < before; ++frame)
        moments.push_back(Start() + double(frame) / fps);
    moments.push_back(End());
    return moments;
}

} // namespace viewer
