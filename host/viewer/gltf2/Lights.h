// KHR_lights_punctual: the lights the file places on nodes. Each becomes
// uniforms of the generated technique, its node's model-view matrix bound
// to the light's node (a node-bound parameter), so that the light stands
// where its node puts it at the moment shown.
#pragma once

#include <tiny_gltf.h>

#include <array>
#include <string>
#include <vector>

namespace gltf2 {

struct PunctualLight {
    enum class Type { Directional, Point, Spot };
    Type type = Type::Directional;
    std::string node;                    // the 1.0 id of the node it is placed on
    std::array<double, 3> colour{1, 1, 1}; // colour times intensity
    double range = 0;                    // 0: no limit
    double innerCos = 1;                 // spot cone, cosines of the angles
    double outerCos = 0.7071067811865476;
};

// Every light placed on a node, in node order; throws LoadError for a node
// naming a light that does not exist.
std::vector<PunctualLight> PlacedLights(const tinygltf::Model& document, const std::vector<std::string>& nodeIds,
                                        const std::string& file);

} // namespace gltf2
