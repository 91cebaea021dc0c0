// Hardware instances placed by the technique's own vertex shader: each
// instance brings the three rows of its transform (and a batch id) as
// per-instance attributes, and the shader places the position, normal and
// tangent by them before the file's own code runs. One entity then draws
// every instance of a primitive in one call.
#pragma once

#include "gltf/Model.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace prepare {

// Names of the attributes and semantics the placement adds.
constexpr const char* kInstanceRows[3] = {"a_vxInstance0", "a_vxInstance1", "a_vxInstance2"};
constexpr const char* kInstanceBatch = "a_vxInstanceBatch";
constexpr const char* kInstanceSemanticPrefix = "_VXINSTANCE";
bool IsInstanceSemantic(const std::string& semantic);

// The vertex shader with its position (and normal and tangent, where named)
// attribute placed by the instance's three rows before its own code runs.
// Empty when the position attribute's declaration is not found.
std::string PlaceInstancesInVertexShader(const std::string& text, const std::string& position,
                                         const std::string& normal, const std::string& tangent = "");

// The technique takes the instance attributes (after all of its own, so
// that they come on the highest texture sets) and its vertex shader places
// by them; a shader in `editedShaders` is not edited twice. Throws LoadError
// naming `file` when the technique has no position attribute to place.
void PlaceInstancesByTechnique(gltf::Model& model, gltf::Technique& technique, std::set<std::string>& editedShaders,
                               const std::string& file);

// The per-instance streams, in the attributes' order: three rows of each
// transform, then the batch id (empty `batchIds`: the instance's number).
AttributeArrays InstanceStreams(const std::vector<gltf::Matrix>& transforms,
                                const std::vector<std::uint32_t>& batchIds);

// Grows `bounds` (min, max) by the box lo..hi placed by every transform.
using Bounds = std::array<std::array<double, 3>, 2>;
void GrowByInstances(Bounds& bounds, const std::array<double, 3>& lo, const std::array<double, 3>& hi,
                     const std::vector<gltf::Matrix>& transforms);

} // namespace prepare
