// The values of glTF 1.0's uniform semantics as the host computes them for
// what the engine supplies no constant for: a node's matrices seen through
// the camera the picture is taken with, and the viewport.
#pragma once

#include "gltf/Model.h"
#include "gltf/Parameters.h"

namespace prepare {

// The camera the picture is taken with: view and projection as glTF
// column-major matrices, and the viewport in pixels.
struct ViewState {
    gltf::Matrix view = gltf::kIdentity;
    gltf::Matrix projection = gltf::kIdentity;
    double width = 1;
    double height = 1;
};

// The 4 x 4 matrix of a matrix semantic for a node with the given local and
// world transforms.
gltf::Matrix SemanticMatrix(gltf::UniformSemantic semantic, const gltf::Matrix& local, const gltf::Matrix& world,
                            const ViewState& view);

// The value as a glTF file would write it for a parameter of `type`: a
// mat4 column by column, a mat3 as the upper-left 3 x 3, the viewport as
// (0, 0, width, height). Null JSON for a semantic without a host value.
gltf::Json SemanticValue(gltf::UniformSemantic semantic, int type, const gltf::Matrix& local,
                         const gltf::Matrix& world, const ViewState& view);

} // namespace prepare
