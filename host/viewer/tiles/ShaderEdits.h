// The lines the viewer adds to a tile's shader texts, the way a host adds
// them: per-feature styling (a colour and a shown/hidden mark per batch id,
// read from a small texture: ShareAlpha). The file's `main` is renamed and called from
// a new `main` around it; the instance placement is prepare/InstancePlacement.h.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tiles {

// The style texel of a feature: its colour, and in alpha 0 for hidden, else
// 1 + 254 x the share of that colour that replaces the file's (1: none).
constexpr std::uint8_t kHiddenFeatureAlpha = 0;
inline std::uint8_t ShareAlpha(double share)
{
    return static_cast<std::uint8_t>(1 + share * 254 + 0.5);
}

// Names of the attributes and uniforms the edits add.
constexpr const char* kFeatureSampler = "u_vxFeatures";
constexpr const char* kFeatureGrid = "u_vxFeatureGrid";
constexpr const char* kAddedBatchAttribute = "a_vxBatchId";

// The vertex shader handing `batchId` (an attribute, declared here as a
// float when `declare` is set) to the fragment shader.
std::string PassBatchIdInVertexShader(const std::string& text, const std::string& batchId, bool declare);

// The fragment shader taking the feature's colour from its style texel:
// mixed into the diffuse uniform `diffuse` (vec3 or vec4) before the file's
// lighting, or, without one, into the colour the file writes; hidden
// features (texel alpha 0) are discarded.
std::string StyleFeaturesInFragmentShader(const std::string& text, const std::string& diffuse);

} // namespace tiles
