// EXT_meshopt_compression: buffer views whose bytes are meshoptimizer
// streams, decoded with Debian's libmeshoptimizer into buffers of their own
// before anything reads them. The file's fallback buffers (which hold no
// data) are stood in for with a data URI of four bytes while tinygltf reads
// the file; they stay so, since every view into them is decoded from elsewhere.
#pragma once

#include "gltf/Model.h"
#include "gltf/Resources.h"

#include <tiny_gltf.h>

#include <map>
#include <string>

namespace gltf2 {

// Rewrites fallback buffers without a URI in the document; returns how
// many there were.
size_t StandInForFallbackBuffers(gltf::Json& document);

// Decodes every compressed buffer view in place; throws LoadError.
void DecodeMeshoptViews(tinygltf::Model& document, const std::string& file, gltf::ReadBudget* budget = nullptr);

} // namespace gltf2
