// Light from the surroundings for the viewer's metallic-roughness
// techniques: prefiltered specular levels (one roughness each) and
// the diffuse irradiance as nine spherical harmonics, added to the
// techniques a model already has in place of their flat ambient term.
#pragma once

#include "gltf/Model.h"

#include <array>
#include <string>

namespace gltf2 {

struct ImageLighting {
    // The model's texture of the specular levels, stacked top to bottom
    // (roughness 0 first, 1 last), each `levelHeight` rows.
    std::string texture;
    int levels = 1;
    int levelHeight = 1;
    // E(n) / pi, the coefficients of 1, y, z, x, xy, yz, 3z^2 - 1, xz, x^2 - y^2.
    std::array<std::array<float, 3>, 9> irradiance{};
    // False: techniques that shine with the file's own lights are left as
    // they are (the viewer's surroundings, like its lights, stand in for
    // light the file does not bring).
    bool besideFileLights = true;
};

// True when a technique of the model would take the light.
bool WantsImageLighting(gltf::Model& model, bool besideFileLights);

void AddImageLighting(gltf::Model& model, const ImageLighting& lighting);

} // namespace gltf2
