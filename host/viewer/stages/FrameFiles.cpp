/*
 * Builds the numbered file names and camera notes of runs that write many frames.
 */
#include "FrameFiles.h"

#include <algorithm>
#include <cstdio>

namespace viewer {

namespace {

std::string Coordinates(const gltf::Vector3& v)
{
    // Three numbers of at most 24 characters, two commas and the terminator need 75.
    char text[96];
    std::snprintf(text, sizeof text, "%.17g,%.17g,%.17g", v[0], v[1], v[2]);
    return text;
}

} // namespace

std::string FrameFile(const std::string& output, long frame, long frames)
{
    // Numbers start at 0, so 1000 frames still need three digits. `frame` must be below `frames`,
    // or the unsigned padding length could wrap.
    const size_t digits = std::max<size_t>(3, std::to_string(frames - 1).size());
    std::string number = std::to_string(frame);
    number.insert(0, digits - number.size(), '0');
    const size_t dot = output.rfind('.');
    return output.substr(0, dot) + "-" + number + output.substr(dot);
}

std::string CameraNote(const gltf::Vector3& eye, const gltf::Vector3& target)
{
    return "(camera at " + Coordinates(eye) + ", looking at " + Coordinates(target) + ")";
}

} // namespace viewer
