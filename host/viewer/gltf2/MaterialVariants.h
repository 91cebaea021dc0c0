// KHR_materials_variants: named variants of a model (colours of a product,
// say), each a mapping of primitives to materials other than their own. One
// variant is shown at a time; without one, every primitive its own material.
#pragma once

#include <tiny_gltf.h>

#include <string>
#include <vector>

namespace gltf2 {

class MaterialVariants {
public:
    // `chosen`: the variant's name; empty, or a name the file lacks: none.
    MaterialVariants(const tinygltf::Model& document, const std::string& chosen);

    // The file's variant names, in its order.
    const std::vector<std::string>& Names() const { return m_names; }

    // The material the primitive (`who`) shows: its mapping for the chosen
    // variant, else its own. A mapping naming no material is a LoadError
    // naming `file`.
    int MaterialOf(const tinygltf::Primitive& primitive, const std::string& file, const std::string& who) const;

private:
    const tinygltf::Model& m_document;
    std::vector<std::string> m_names;
    int m_chosen = -1;
};

} // namespace gltf2
