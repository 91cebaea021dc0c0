// The technique used for materials that name none (glTF 1.0's default
// material) and for materials described by KHR_materials_common, which the
// viewer does not implement: a diffuse colour lit from the viewer's side.
#pragma once

#include "gltf/Model.h"

namespace viewer {

struct DefaultTechnique {
    gltf::Technique technique;
    std::string vertexText;
    std::string fragmentText;
};

const DefaultTechnique& TheDefaultTechnique();

} // namespace viewer
