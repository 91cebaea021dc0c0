// What a JSON text costs once parsed, counted from the text before any of
// it is built. Parsed values take about fifteen times the bytes of their
// text where the text is terse ("[],", three bytes, is a value of 48), so
// a gzip of half a megabyte inflating to 512 MiB of such text would build
// a tree of gigabytes that no count of read bytes foresees.
#pragma once

#include "Resources.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace gltf {

// What one parsed value takes: its place in the array or object holding it
// (with the growth of that container) and its own allocation.
constexpr std::uint64_t kBytesPerJsonValue = 48;

// The values (scalars, arrays, objects and object members' values) the
// text parses to; for text that is not JSON, a count no lower than what a
// parser would build before it stops.
std::uint64_t CountJsonValues(const char* text, std::size_t length);

// Charges the parsed tree of the text to `budget` (when there is one);
// throws LoadError naming `file` when it would pass the limit.
void ChargeJsonTree(ReadBudget* budget, const std::string& file, const char* text, std::size_t length);

} // namespace gltf
