// A quicker reading of JSON text into the loader's values, for the texts
// whose reading cannot differ from JsonBuilder's: simdjson checks and
// splits the text, the values are made from its result. Texts it does not
// take (anything malformed, nested deeper than the loader allows, with \u
// escapes, the integer -0 or numbers beyond 64-bit integers) are left to
// JsonBuilder, which reads them or says what is wrong.
#pragma once

#include "Model.h"

#include <cstddef>

namespace gltf {

// True with `out` filled when the text was taken; false leaves `out` to be
// filled by the full reader.
bool ReadJsonQuickly(const char* text, std::size_t length, std::size_t deepestNesting, Json& out);

} // namespace gltf
