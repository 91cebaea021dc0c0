/*
 * Walks the document's nodes and makes one light for each node that names one, so a light placed
 * on two nodes appears twice. `nodeIds` must have an entry for each node, at the same position.
 */
#include "Lights.h"

#include "ValueJson.h"

#include "gltf/LoadError.h"

#include <cmath>

namespace gltf2 {

std::vector<PunctualLight> PlacedLights(const tinygltf::Model& document, const std::vector<std::string>& nodeIds,
                                        const std::string& file)
{
    std::vector<PunctualLight> out;
    for (size_t n = 0; n < document.nodes.size(); ++n) {
        const gltf::Json placed = Extension(document.nodes[n].extensions, "KHR_lights_punctual");
        if (!placed.is_object() || !placed.contains("light"))
            continue;
        const gltf::Json& index = placed["light"];
        // The sign is tested before the cast to size_t, where -1 would turn into a huge number.
        if (!index.is_number_integer() || index.get<long long>() < 0 ||
            size_t(index.get<long long>()) >= document.lights.size())
            throw gltf::LoadError(file, "node " + std::to_string(n) + " names no light (" + index.dump() + ")");
        const tinygltf::Light& light = document.lights[index.get<size_t>()];
        PunctualLight p;
        p.node = nodeIds[n];
        // Any type other than point or spot is taken as directional.
        p.type = light.type == "point" ? PunctualLight::Type::Point
                 : light.type == "spot" ? PunctualLight::Type::Spot
                                        : PunctualLight::Type::Directional;
        // Missing colour components count as 1: colour (1, 0.5, 0) at intensity 10 gives (10, 5,
        // 0).
        for (size_t c = 0; c < 3; ++c)
            p.colour[c] = (c < light.color.size() ? light.color[c] : 1.0) * light.intensity;
        p.range = light.range > 0 ? light.range : 0;
        // A wider angle has the smaller cosine, so outerCos is at most innerCos when the outer
        // cone is the wider.
        p.innerCos = std::cos(light.spot.innerConeAngle);
        p.outerCos = std::cos(light.spot.outerConeAngle);
        out.push_back(p);
    }
    return out;
}

} // namespace gltf2
