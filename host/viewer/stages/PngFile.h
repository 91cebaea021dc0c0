// The picture written as PNG to exactly the path the user named, and nowhere
// else: encoded in memory (zlib) and written by the viewer itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace viewer {

// RGB, top row first. Throws ViewerError(kExitOutput) when the file cannot
// be written.
void WritePng(const std::string& path, const std::vector<std::uint8_t>& rgb, int width, int height);

} // namespace viewer
