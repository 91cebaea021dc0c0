// The lines the viewer adds to a tile's shader texts, the way a host adds
// them: per-feature styling (a colour and a shown/hidden mark per batch id,
// read from a small texture). The file's `main` is renamed and called from
// a new `main` around it; the instance placement is prepare/InstancePlacement.h.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tiles {

// Names of the attributes and uniforms the edits add.
constexpr const char* kFeatureSampler = "u_vxFeatures";
constexpr const char* kFeatureGrid = "u_vxFeatureGrid";
constexpr const char* kAddedBatchAttribute = "a_vxBatchId";

// The vertex shader handing `batchId` (an attribute, declared here as a
// float when `declare` is set) to the fragment shader.
std::string PassBatchIdInVertexShader(const std::string& text, const std::string& batchId, bool declare);

// The fragment shader multiplying its colour by the feature's style texel
// and discarding hidden features (texel alpha 0).
std::string StyleFeaturesInFragmentShader(const std::string& text);

} // namespace tiles
