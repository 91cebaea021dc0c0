// JSON text into the loader's order-keeping JSON values, in time linear in
// the text's size.
//
// The JSON library's own parser adds each object member by searching the
// members before it for the same key, so an object of n members (a million
// nodes) costs n^2 comparisons. This builder keeps a hash index of the keys
// of each object while it is open, and refuses nesting deeper than any glTF
// document needs, since copying and comparing values recurse once per level.
#pragma once

#include "Model.h"

#include <cstddef>
#include <string>

namespace gltf {

// Objects and arrays nested deeper than this are refused.
constexpr std::size_t kDeepestJsonNesting = 512;

struct JsonFailure {
    std::size_t byte = 0;    // 1-based position of the offending byte; 0 when none applies
    std::string reason;      // without position
    bool tooDeep = false;    // nested deeper than kDeepestJsonNesting
};

// Parses the text into `out` with the JSON library's grammar. A key given
// twice keeps its first place and its last value, as the library's own
// parser does. False with `failure` filled when the text is not JSON, holds
// a number beyond the range of a double or nests too deep.
bool ParseOrderedJson(const char* text, std::size_t length, Json& out, JsonFailure& failure);

} // namespace gltf
