// Changes the viewer makes to a tile's glTF model before it is built, so
// that the ordinary material and mesh stages carry them: instance
// attributes and placement for instanced models, and per-feature styling
// (a feature texture sampled by batch id) when the user asks for it.
#pragma once

#include "gltf/Model.h"

#include <string>

namespace tiles {

// Every technique's vertex shader places its position, normal and tangent
// by the instance rows (prepare/InstancePlacement.h); throws LoadError naming `file` when a technique has no
// position attribute to place.
// True for the attribute semantics that carry a vertex's batch id
// (_BATCHID, and BATCHID of early files), in any case.
bool IsBatchSemantic(const std::string& semantic);

void PrepareForInstancing(gltf::Model& model, const std::string& file);

struct FeatureGrid {
    int columns = 1;
    int rows = 1;
};
// The feature texture's size: one texel per feature, rows of at most 4096.
FeatureGrid FeatureGridFor(size_t featureCount);

// The texture id the styled materials sample (its image is a stand-in:
// the host creates the texture itself under that image's name).
constexpr const char* kFeatureTextureId = "vxFeatures";

// Techniques whose primitives carry batch ids (or every technique of an
// instanced model, whose batch ids are per instance) take the feature's
// colour from its texel, into the diffuse colour of `_3DTILESDIFFUSE` where
// the technique has one. Materials without a technique are left as they are.
void PrepareForStyling(gltf::Model& model, size_t featureCount, bool instanced);

} // namespace tiles
