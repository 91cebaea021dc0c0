// Filling a glTF 1.0 model with data converted from a 2.0 file: every
// attribute and index stream goes, already decoded, into one buffer of
// tightly packed floats and 32-bit indices, so that the viewer's stages read
// it like any 1.0 model.
#pragma once

#include "gltf/Model.h"
#include "gltf/Resources.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gltf2 {

class ModelWriter {
public:
    // What is written is charged to `budget`, when given, before it is written.
    explicit ModelWriter(gltf::Model& model, gltf::ReadBudget* budget = nullptr);

    gltf::Model& Model() { return m_model; }

    // A FLOAT accessor of `components` values per element ("SCALAR" ...
    // "VEC4" by count), with min and max; returns its id.
    std::string AddFloats(const std::vector<float>& values, int components);
    // An UNSIGNED_INT index accessor; returns its id.
    std::string AddIndices(const std::vector<std::uint32_t>& indices);

    // A fresh id with the given prefix ("mesh" gives "mesh0", "mesh1" ...).
    std::string NewId(const std::string& prefix);

private:
    std::string AddView(const void* data, size_t size, int target);

    gltf::Model& m_model;
    gltf::ReadBudget* m_budget;
    gltf::Buffer* m_buffer;
    size_t m_counter = 0;
};

} // namespace gltf2
