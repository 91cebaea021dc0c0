// A glTF 2.0 document turned into the viewer's glTF 1.0 model: buffers and
// accessors decoded, materials as generated (or KHR_techniques_webgl)
// techniques, meshes, nodes, scenes and cameras under string ids, so that
// every stage after loading treats both versions alike.
#pragma once

#include "gltf/Model.h"
#include "gltf/Resources.h"

#include <tiny_gltf.h>

#include <optional>

namespace gltf2 {

// Fills `model` (path and folder already set); morph weights are those of
// `moment` when given (seconds into the animations). Throws LoadError.
// `variant`: the KHR_materials_variants variant whose mappings replace the
// primitives' materials (empty, or a name the file lacks: none).
// What it decodes and builds is charged to `budget`, when given.
void ConvertDocument(tinygltf::Model& document, gltf::Model& model, std::optional<double> moment,
                     const std::string& variant = "", gltf::ReadBudget* budget = nullptr);

} // namespace gltf2
