// Which inputs are 3D Tiles content, told by their names (and, for a file
// without a known extension, by its first bytes).
#pragma once

#include <string>

namespace tileview {

// A tileset (.json), by its extension.
bool IsTilesetPath(const std::string& path);

// A tileset (.json) or a tile (.b3dm, .i3dm, .pnts, .cmpt, or a file whose
// first bytes are a tile's magic or gzip's); an http(s) URL of anything but
// a glTF file.
bool IsTileInput(const std::string& path);

} // namespace tileview
