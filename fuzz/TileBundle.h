// A fuzz input of the engine-side tile target: either one tile's bytes, or a
// tileset and the files it names, one input so that mutation changes both
//   <tileset JSON>\n#file NAME\n<bytes>\n#file NAME\n<bytes> ...
// (an input whose first non-blank byte is '{'). Each file is written into a
// folder of this process's own, emptied before every input; a name that is
// not a plain file name (letters, digits, '.', '-', '_', at most 64) is
// skipped, so that no input writes anywhere else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vexafuzz {

struct BundleFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

struct TileBundle {
    bool isTileset = false;
    std::string tilesetText;        // isTileset
    std::vector<BundleFile> files;  // isTileset: the named files; otherwise the one tile
};

TileBundle SplitBundle(const std::uint8_t* data, size_t size);

// Makes the folder (removed at exit); call once.
std::string MakeBundleFolder();

// Empties `folder` and writes the bundle's tileset ("tileset.json") and files
// into it; returns the path of the tileset, or of the tile ("fuzz.b3dm").
std::string WriteBundle(const TileBundle& bundle, const std::string& folder);

} // namespace vexafuzz
