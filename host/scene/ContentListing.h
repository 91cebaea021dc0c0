// What a glTF file, a tile or a tileset holds, as the text of a listing,
// read without the engine: a file's layers, nodes, meshes, materials,
// techniques, skins and animations (after the notes of what was read
// leniently); a tile's tables and the glTF it carries; a tileset's tree
// with the tiles the options' view would draw.
#pragma once

#include "stages/Notes.h"
#include "stages/Options.h"

#include <string>

namespace vexascene {

// `name` names a file's layers (empty: its stem). Throws LoadError or
// ViewerError.
std::string ListContent(const std::string& name, const viewer::Options& options, viewer::Notes& notes);

} // namespace vexascene
