// CESIUM_RTC in a glTF 2.0 document, as tiles written after glTF 2.0 still
// carry it: the centre that every root is moved by, read into the model
// exactly as the 1.0 reader reads it, so that both place their content alike.
#pragma once

#include "gltf/Model.h"

#include <tiny_gltf.h>

namespace gltf2 {

// Throws LoadError when the extension is there without a centre of three numbers.
void ReadCesiumRtc(const tinygltf::Model& document, gltf::Model& model);

} // namespace gltf2
