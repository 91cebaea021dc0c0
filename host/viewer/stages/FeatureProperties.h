// What a picked feature of a tile says about itself: its row of the tile's
// batch table (every property's value for its batch id) and, where the
// table has a class hierarchy, its class and that class's values for it.
#pragma once

#include "Picker.h"
#include "SceneModel.h"

#include "gltf/Model.h"

#include <deque>

namespace viewer {

// An object of property name -> value, in the table's order; null when the
// hit is no feature or its tile keeps no batch table.
gltf::Json FeatureProperties(const std::deque<SceneModel>& models, const PickHit& hit);

} // namespace viewer
