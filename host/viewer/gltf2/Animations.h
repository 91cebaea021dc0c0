// glTF 2.0 animations as the 1.0 model's: translation, rotation and scale
// channels keep their keys (LINEAR, STEP); CUBICSPLINE channels are sampled
// densely into LINEAR keys, since the viewer's sampling blends linearly.
// Morph weights are not node transforms: they are sampled here, for the
// moment shown, and the meshes are morphed with them on loading.
#pragma once

#include "ModelWriter.h"

#include <tiny_gltf.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gltf2 {

void ConvertAnimations(const tinygltf::Model& document, gltf::Model& model, ModelWriter& writer,
                       const std::vector<std::string>& nodeIds);

// True when an animation has a channel of morph weights.
bool AnimatesWeights(const tinygltf::Model& document);

// Node index -> morph weights at `seconds`, for every node a weights channel
// animates.
std::map<int, std::vector<double>> AnimatedWeights(const tinygltf::Model& document, double seconds,
                                                   const std::string& file);

// The latest key of any channel of morph weights (0 without one).
double AnimatedWeightsEnd(const tinygltf::Model& document, const std::string& file);

} // namespace gltf2
