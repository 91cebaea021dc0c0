// Positions decoded from a tile (quantized ones scaled and offset by the
// volume the tile gives) must stay within what the engine holds: a volume
// scale of 1e300 turns every position infinite in single precision.
#pragma once

#include <string>
#include <vector>

namespace tiles {

// Throws LoadError naming `file` at the first element of `xyz` (three
// numbers each) beyond single precision; `what` names the elements in the
// message ("POSITION_QUANTIZED of point").
void RequirePositionsInSinglePrecision(const std::vector<double>& xyz, const std::string& file, const std::string& what);

} // namespace tiles
