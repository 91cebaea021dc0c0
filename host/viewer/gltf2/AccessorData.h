// Reading glTF 2.0 accessors as plain numbers: every component type, byte
// strides, normalised integers (as KHR_mesh_quantization uses them), sparse
// substitutions, and accessors without a buffer view (all zeros). Every
// element is checked to lie inside its buffer; a fault is a LoadError.
#pragma once

#include <tiny_gltf.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gltf2 {

struct FloatData {
    std::vector<float> values;
    int components = 0;
    size_t Count() const { return components > 0 ? values.size() / static_cast<size_t>(components) : 0; }
};

// `file` names the model in messages.
FloatData ReadAccessorFloats(const tinygltf::Model& document, int accessorIndex, const std::string& file);

// Scalar unsigned integers (indices).
std::vector<std::uint32_t> ReadAccessorIndices(const tinygltf::Model& document, int accessorIndex,
                                               const std::string& file);

// The bytes a buffer view covers, checked against its buffer.
const std::uint8_t* ViewBytes(const tinygltf::Model& document, int viewIndex, const std::string& file,
                              size_t& length);

} // namespace gltf2
