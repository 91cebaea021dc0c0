// --environment: what the viewer's metallic-roughness materials reflect.
// By default a studio sky the viewer computes; an equirectangular image
// file (Radiance HDR, or any format the engine's codecs read) decoded
// through the library; or none, for the ambient term alone.
#pragma once

#include "gltf/Model.h"

#include <string>

namespace viewer {

// `choice`: empty for the studio sky, "none", or a file. Only models with
// such materials are touched; the studio, like the viewer's own lights,
// only where the file brings no lights. Throws ViewerError (bad input) naming a file
// that cannot be read or decoded.
void LightWithEnvironment(gltf::Model& model, const std::string& choice);

} // namespace viewer
