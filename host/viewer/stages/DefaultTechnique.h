// The technique used for materials that name none (glTF 1.0's default
// material): a diffuse colour lit from the viewer's side. Materials described
// by KHR_materials_common have techniques of their own (techniques/).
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
