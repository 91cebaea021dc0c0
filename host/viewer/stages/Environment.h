// --environment: what the viewer's metallic-roughness materials reflect.
// By default a studio sky the viewer computes; an equirectangular image
// file (Radiance HDR, or any format the engine's codecs read) decoded
// through the library; or none, for the ambient term alone.
#pragma once

#include "EnvironmentMaps.h"

#include "gltf/Model.h"

#include <optional>
#include <string>

namespace viewer {

class EnvironmentLight {
public:
    // `choice`: empty for the studio sky, "none", or a file.
    explicit EnvironmentLight(std::string choice) : m_choice(std::move(choice)) {}

    // The light reaches the model's materials that take it (the studio,
    // like the viewer's own lights, only where the file brings no lights);
    // it is computed for the first of them. Throws ViewerError (bad input)
    // naming a file that cannot be read or decoded.
    void Light(gltf::Model& model);

    // False while no model took the light (nothing computed, no file read).
    bool Used() const { return m_maps.has_value(); }

private:
    std::string m_choice;
    std::optional<EnvironmentMaps> m_maps;
    gltf::Image::Pixels m_pixels; // shared by every model's image
};

} // namespace viewer
