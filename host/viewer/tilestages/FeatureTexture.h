// Per-feature styling as a host does it: one texel per feature (white and
// opaque unless the user styled it; alpha 0 hides it), uploaded with the
// library's raw-pixel CreateTexture, sampled by batch id in the shaders.
#pragma once

#include "stages/Options.h"

#include <string>
#include <vector>

namespace tileview {

// The styles that apply to the tile drawn on `layer`.
std::vector<viewer::FeatureStyle> StylesFor(const viewer::Options& options, const std::string& layer);

// Creates the texture `name`; throws ViewerError when the engine refuses it.
// Styles of features beyond `featureCount` are named once on `notes`.
void CreateFeatureTexture(const std::string& name, size_t featureCount, const std::vector<viewer::FeatureStyle>& styles);

} // namespace tileview
