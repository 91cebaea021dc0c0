// A built scene moved to another moment of its animations without building
// it again, as a host animating a drawing moves it: the object nodes whose
// world changed go to their new places through UpdateEntity, and the
// uniforms the host computes from the pose (a skin's joint matrices, values
// of a node) are set anew through the library.
#pragma once

#include "SceneModel.h"

#include "prepare/SemanticValues.h"

#include <deque>
#include <optional>

namespace viewer {

// Every built model at `moment` (nothing: as filed); `view` is the camera's
// now, for the uniforms that follow both. Returns the object nodes moved.
// A model whose kind placed its entities its own way stays as it is.
size_t ReposeModels(std::deque<SceneModel>& models, std::optional<double> moment, const prepare::ViewState& view);

// Where the models' animations end: the latest key time of any (morph
// weights' too), 0 without animations.
double AnimationsEnd(const std::deque<SceneModel>& models);

} // namespace viewer
