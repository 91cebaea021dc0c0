// Reading glTF 2.0 accessors as plain numbers: every component type, byte
// strides, normalised integers (as KHR_mesh_quantization uses them), sparse
// substitutions, and accessors without a buffer view (all zeros). Every
// element is checked to lie inside its buffer; a fault is a LoadError.
#pragma once

#include "gltf/Resources.h"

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

// What the decoded streams of one primitive may hold at once: together
// within what the run's budget has left (they go once the primitive is
// converted), so that an accessor claiming millions of zeros, or a thousand
// coordinate sets on one accessor, is refused before it is decoded.
class DecodeAllowance {
public:
    DecodeAllowance(gltf::ReadBudget* budget, std::string file) : m_budget(budget), m_file(std::move(file)) {}
    // Throws LoadError naming the file and `what` when `bytes` more would not fit.
    void Hold(std::uint64_t bytes, const std::string& what)
    {
        m_held += bytes;
        if (m_budget)
            m_budget->Require(m_held, m_file, what);
    }

private:
    gltf::ReadBudget* m_budget;
    std::string m_file;
    std::uint64_t m_held = 0;
};

// `file` names the model in messages; the floats are held against
// `allowance` before they are made, when given.
FloatData ReadAccessorFloats(const tinygltf::Model& document, int accessorIndex, const std::string& file,
                             DecodeAllowance* allowance = nullptr);

// Scalar unsigned integers (indices).
std::vector<std::uint32_t> ReadAccessorIndices(const tinygltf::Model& document, int accessorIndex,
                                               const std::string& file);

// The bytes a buffer view covers, checked against its buffer.
const std::uint8_t* ViewBytes(const tinygltf::Model& document, int viewIndex, const std::string& file,
                              size_t& length);

} // namespace gltf2
