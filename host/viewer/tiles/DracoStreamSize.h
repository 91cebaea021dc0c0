// What a Draco point-cloud bitstream will decode to, read from its opening
// bytes before the decoder sees it: a few bytes can state millions of points
// and hundreds of attributes, which the decoder allocates before it finds
// the data missing. The layout read is that of bitstreams 2.x, which every
// current encoder writes: the header, the point count, then the attributes
// each attribute decoder declares (kind, data type, components).
#pragma once

#include "TileBytes.h"

#include <cstdint>
#include <optional>

namespace tiles {

struct DracoStreamSize {
    std::uint64_t points = 0;
    std::uint64_t bytesPerPoint = 0; // every declared attribute, as decoded and as the decoder keeps it on the way
};

// Nothing where the opening is not of that layout (a mesh, metadata first,
// an older bitstream, a stream cut short): the decoder's own checks and the
// counts compared after decoding are all there is then.
std::optional<DracoStreamSize> SizeOfDracoPoints(ByteView bitstream);

} // namespace tiles
