// The producer's dialect made plain glTF 1.0 before a tile's model is built:
// the client built-ins its shaders use are declared and bound by the host
// (ProducerBuiltins.h), and the semantic that marks a technique's diffuse
// colour is read as what it is, the material's own value.
#pragma once

#include "gltf/Model.h"

#include <string>

namespace tiles {

// The semantic producers give the diffuse colour, the one the client styles per feature.
constexpr const char* kTilesDiffuseSemantic = "_3DTILESDIFFUSE";
bool IsTilesDiffuse(const std::string& semantic);

// The GLSL name of the technique's uniform of `_3DTILESDIFFUSE`, or empty.
std::string TilesDiffuseUniform(const gltf::Technique& technique);

// Declares the built-ins every technique's shaders use undeclared, binds
// the sun's to the engine's light, and drops the diffuse semantic (its
// value stands). Throws LoadError naming `file`, the shader and the name
// when a shader uses a `czm_` name the host does not provide.
void DeclareProducerDialect(gltf::Model& model, const std::string& file);

} // namespace tiles
