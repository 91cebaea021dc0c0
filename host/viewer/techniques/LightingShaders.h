// The GLSL ES texts of a generated lighting technique, and the names their
// attributes and uniforms have in them.
#pragma once

#include "CommonLighting.h"

#include <string>
#include <vector>

namespace techniques {

// The lights a technique draws: every ambient light, then the placed ones
// (at most kMostPlacedLights); a light's number is its place in this list.
std::vector<SceneLight> LightsDrawn(const std::vector<SceneLight>& lights);
bool IsPlaced(const SceneLight& light);

// "u_light2Color" for light 2's "Color"; the technique parameter is the
// same without "u_" and with a lower-case first letter ("light2Color").
std::string LightUniform(size_t light, const char* what);
std::string LightParameter(size_t light, const char* what);

std::string LightingVertexShader(const Lighting& lighting, const std::vector<SceneLight>& drawn);
std::string LightingFragmentShader(const Lighting& lighting, const std::vector<SceneLight>& drawn);

} // namespace techniques
