// Per-feature styling as a host does it: one texel per feature (its colour
// and the share of it that replaces the file's, or hidden; tiles/ShaderEdits.h),
// uploaded with the library's raw-pixel CreateTexture, sampled by batch id in
// the shaders.
#pragma once

#include "stages/Notes.h"
#include "stages/Options.h"

#include <string>
#include <vector>

namespace tileview {

// The styles that apply to the tile drawn on `layer`.
std::vector<viewer::FeatureStyle> StylesFor(const viewer::Options& options, const std::string& layer);

// Creates the texture `name`; throws ViewerError when the engine refuses it.
void CreateFeatureTexture(const std::string& name, size_t featureCount, const std::vector<viewer::FeatureStyle>& styles);

// A note for each style of a feature the tile on `layer` does not have.
void NoteStylesWithoutFeature(const std::string& layer, size_t featureCount,
                              const std::vector<viewer::FeatureStyle>& styles, viewer::Notes& notes);

} // namespace tileview
