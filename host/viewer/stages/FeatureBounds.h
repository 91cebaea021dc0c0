// Where each feature of a tile lies in the viewer's frame, for framing a
// selected feature: the box of the vertices whose batch id is its own (the
// features of a batched model, the points of a cloud) or of the instances
// that are it, taken once the tile is posed and before its buffers are
// given back.
#pragma once

#include "Picker.h"
#include "SceneModel.h"

#include <deque>
#include <vector>

namespace viewer {

// One box per batch id, from 0 to the highest met; empty boxes for ids no
// vertex has. A model drawn by instances has a feature for each instance
// (or for each batch id the instances name): the box of what it places.
// None for a model without batch ids.
std::vector<FeatureBox> FeatureBoxes(const SceneModel& m);

// The box of a picked feature; an empty box where none is known.
FeatureBox FeatureBoxOf(const std::deque<SceneModel>& models, const PickHit& hit);

} // namespace viewer
