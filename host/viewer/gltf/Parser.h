// Reads a glTF 1.0 JSON document into a Model: every object with its fields
// and glTF's defaults, every buffer, image and shader fetched into bytes.
// Cross references and data bounds are checked afterwards (Validate.h).
#pragma once

#include "Model.h"
#include "Resources.h"

#include <cstdint>
#include <vector>

namespace gltf {

// `binaryBody` is the body of a .glb container, null for a .gltf file; it
// moves into the buffer "binary_glTF".
void ParseDocument(const Json& document, const ResourceResolver& resolver, std::vector<std::uint8_t>* binaryBody,
                   Model& model);

// The JSON text parsed, or a LoadError naming the line and column of the
// first fault. The parsed tree is charged to `budget` first, when given.
Json ParseJsonText(const std::string& file, const char* text, size_t length, ReadBudget* budget = nullptr);

} // namespace gltf
