// KHR_draco_mesh_compression: a primitive whose geometry is a Draco
// bitstream in a buffer view, decoded with Debian's libdraco before the
// viewer uses it like any other primitive.
#pragma once

#include "Geometry.h"

namespace gltf2 {

VertexStreams DecodeDracoPrimitive(const tinygltf::Model& document, const tinygltf::Primitive& primitive,
                                   const std::string& file, const std::string& who);

} // namespace gltf2
