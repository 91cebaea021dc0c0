/*
 * Resolves a variant name to an index once, then answers for each primitive which material index
 * it shows. The constructor collects the names and remembers the position of the chosen one;
 * MaterialOf looks for that position in the primitive's mappings. Where the extension or a
 * matching mapping is absent, the primitive's own material is used, but a matching mapping without
 * a valid material throws.
 */
#include "MaterialVariants.h"

#include "ValueJson.h"

#include "gltf/LoadError.h"

namespace gltf2 {

namespace {

constexpr const char* kExtension = "KHR_materials_variants";

bool Lists(const gltf::Json& variants, int index)
{
    if (!variants.is_array())
        return false;
    for (const gltf::Json& v : variants)
        if (v.is_number_integer() && v.get<int>() == index)
            return true;
    return false;
}

} // namespace

// Keeps a reference to the document, which has to outlive this object, since MaterialOf checks
// material indices against it.
MaterialVariants::MaterialVariants(const tinygltf::Model& document, const std::string& chosen) : m_document(document)
{
    const gltf::Json extension = Extension(document.extensions, kExtension);
    if (!extension.is_object() || !extension.contains("variants") || !extension["variants"].is_array())
        return;
    for (const gltf::Json& variant : extension["variants"]) {
        const bool named = variant.is_object() && variant.contains("name") && variant["name"].is_string();
        // An unnamed entry still takes a place, since mappings refer to variants by position; the
        // third one, if unnamed, becomes "variant2".
        m_names.push_back(named ? variant["name"].get<std::string>() : "variant" + std::to_string(m_names.size()));
        // With duplicate names the first one wins.
        if (!chosen.empty() && m_names.back() == chosen && m_chosen < 0)
            m_chosen = static_cast<int>(m_names.size()) - 1;
    }
}

int MaterialVariants::MaterialOf(const tinygltf::Primitive& primitive, const std::string& file,
                                 const std::string& who) const
{
    if (m_chosen < 0)
        return primitive.material;
    const gltf::Json extension = Extension(primitive.extensions, kExtension);
    if (!extension.is_object() || !extension.contains("mappings") || !extension["mappings"].is_array())
        return primitive.material;
    // The first mapping that lists the variant decides; later ones are not looked at.
    for (const gltf::Json& mapping : extension["mappings"]) {
        if (!mapping.is_object() || !mapping.contains("variants") || !Lists(mapping["variants"], m_chosen))
            continue;
        const gltf::Json material = mapping.contains("material") ? mapping["material"] : gltf::Json();
        if (!material.is_number_integer() || material.get<int>() < 0 ||
            size_t(material.get<int>()) >= m_document.materials.size())
            throw gltf::LoadError(file, who + ": " + kExtension + " maps variant " + gltf::Quote(m_names[size_t(m_chosen)]) +
                                            " to no material (" + material.dump() + ")");
        return material.get<int>();
    }
    return primitive.material;
}

} // namespace gltf2
