// The lines the viewer adds to a tile's shader texts, the way a host adds
// them: the instance placement that an instanced model's vertex shader
// applies before the file's own code runs, and per-feature styling (a
// colour and a shown/hidden mark per batch id, read from a small texture).
// The file's `main` is renamed and called from a new `main` around it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tiles {

// Names of the attributes and uniforms the edits add.
constexpr const char* kInstanceRows[3] = {"a_vxInstance0", "a_vxInstance1", "a_vxInstance2"};
constexpr const char* kInstanceBatch = "a_vxInstanceBatch";
constexpr const char* kFeatureSampler = "u_vxFeatures";
constexpr const char* kFeatureGrid = "u_vxFeatureGrid";
constexpr const char* kAddedBatchAttribute = "a_vxBatchId";

// The vertex shader with its position (and normal, when `normal` is not
// empty) attribute placed by the instance's three rows before its own code
// runs. Empty when the position attribute's declaration is not found.
std::string PlaceInstancesInVertexShader(const std::string& text, const std::string& position,
                                         const std::string& normal);

// The vertex shader handing `batchId` (an attribute, declared here as a
// float when `declare` is set) to the fragment shader.
std::string PassBatchIdInVertexShader(const std::string& text, const std::string& batchId, bool declare);

// The fragment shader multiplying its colour by the feature's style texel
// and discarding hidden features (texel alpha 0).
std::string StyleFeaturesInFragmentShader(const std::string& text);

} // namespace tiles
