// A model's animations sampled at one moment: the local transform of every
// node that a channel moves, with the parts no channel touches kept from the
// file.
#pragma once

#include "Model.h"

#include <string>
#include <unordered_map>

namespace gltf {

// Node id -> local transform.
using NodeLocals = std::unordered_map<std::string, Matrix>;

struct TimeRange {
    double start = 0;
    double end = 0;
};

// The span of an animation's key times; 0 to 0 when it has none.
TimeRange AnimationTimes(const Model& model, const Animation& animation);

// Every channel of every animation at `seconds`: before the first key the
// first value holds, after the last key the last. LINEAR blends translation
// and scale straight and rotation along the sphere; STEP holds each key's
// value until the next.
NodeLocals AnimatedLocals(const Model& model, double seconds);

} // namespace gltf
