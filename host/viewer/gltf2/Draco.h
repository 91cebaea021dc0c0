// KHR_draco_mesh_compression: a primitive whose geometry is a Draco
// bitstream in a buffer view, decoded with Debian's libdraco before the
// viewer uses it like any other primitive.
#pragma once

#include "Geometry.h"

#include "gltf/Model.h"

namespace gltf2 {

// tinygltf refuses index accessors without a buffer view, the form Draco
// primitives take: such an accessor is given the primitive's Draco view,
// which nothing reads through it. Returns how many were given one.
size_t StandInForDracoIndices(gltf::Json& document);

VertexStreams DecodeDracoPrimitive(const tinygltf::Model& document, const tinygltf::Primitive& primitive,
                                   const std::string& file, const std::string& who);

} // namespace gltf2
