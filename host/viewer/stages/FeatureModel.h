// The tile a picked feature belongs to, among the models of a run: the one
// on the hit's layer, and among the models sharing it (the inner tiles of a
// composite) the one whose stem names the object node.
#pragma once

#include "Picker.h"
#include "SceneModel.h"

#include <deque>

namespace viewer {

// Null when no model of a tile has the hit's layer.
const SceneModel* FeatureModelOf(const std::deque<SceneModel>& models, const PickHit& hit);

} // namespace viewer
