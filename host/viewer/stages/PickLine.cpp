// The line --pick prints for a pixel, apart from the engine's pick pass
// (Picker.cpp): a program printing what the scene library picked needs
// nothing of the pass.
#include "Picker.h"

#include <nlohmann/json.hpp>

namespace viewer {

std::string PickLine(int x, int y, const PickHit& hit, const nlohmann::ordered_json& properties)
{
    nlohmann::ordered_json line;
    line["x"] = x;
    line["y"] = y;
    line["hit"] = hit.hit;
    if (hit.hit) {
        line["entity"] = hit.entity;
        line["node"] = hit.node;
        line["layer"] = hit.layer;
        line["feature"] = hit.feature >= 0 ? nlohmann::ordered_json(hit.feature) : nlohmann::ordered_json(nullptr);
        if (properties.is_object())
            line["properties"] = properties;
    }
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace viewer
