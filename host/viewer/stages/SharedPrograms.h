// Programs are named by their text, not by the model or technique that uses
// them, so that the library, whose program cache goes by name, compiles each
// distinct text once in the process and attaches that program wherever the
// same text comes again: in a tileset of many tiles from one exporter the
// shaders are the same text in every tile, and compiling them again for each
// is most of the time a run takes. A vertex and a fragment program of the
// same text are different programs (the engine's defines for them differ).
#pragma once

#include <cstddef>
#include <string>

namespace viewer {

// The engine name of the program made from `text` (after the viewer's
// edits). No model's own names begin with '/' (they begin with its file's
// stem), so these meet none of them.
std::string SharedProgramName(const std::string& text, bool vertex);

// How many distinct programs have been named in the process.
std::size_t SharedProgramCount();

} // namespace viewer
