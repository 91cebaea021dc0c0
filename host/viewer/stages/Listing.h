// `--list`: what a model holds, printed without starting the engine.
#pragma once

#include "Names.h"

#include "gltf/Model.h"

#include <ostream>

namespace viewer {

void PrintListing(const gltf::Model& model, const Names& names, std::ostream& out);

} // namespace viewer
