/*
 * Turns a material of the 2.0 document, paired with the streams of one primitive, into a material
 * of the output model that is built once and then found again by key. MaterialFor lets Features
 * decide which textures can be used and which shader variant fits, looks the pair up in m_made,
 * and on a miss has EnsurePbrTechnique supply the technique and FillValues write the uniform
 * values. Two results of Features travel together: textureUv in the PbrFeatures tells whether a
 * slot is live, and `uses` holds that slot's texture and matrix. SetLights has to come before the
 * first MaterialFor, because the lights are copied into the features and the key records just
 * their number.
 */
#include "PbrMaterials.h"

#include "ValueJson.h"

#include "gltf/LoadError.h"

#include <cmath>

namespace gltf2 {

namespace {

// Column-major T * R * S of KHR_texture_transform.
gltf::Json TransformMatrix(const gltf::Json& t)
{
    // Reads one array element and falls back when the array is absent, too short or holds
    // something other than a number, so a partial transform still gives a full matrix.
    auto number = [](const gltf::Json& j, size_t i, double fallback) {
        return j.is_array() && j.size() > i && j[i].is_number() ? j[i].get<double>() : fallback;
    };
    // A null value that stands in for a missing member; it is not an array, so `number` returns
    // its fallback: 0 for offsets, 1 for scales.
    const gltf::Json none;
    const gltf::Json& offset = t.contains("offset") ? t["offset"] : none;
    const gltf::Json& scale = t.contains("scale") ? t["scale"] : none;
    const double rotation = t.contains("rotation") && t["rotation"].is_number() ? t["rotation"].get<double>() : 0.0;
    const double ox = number(offset, 0, 0), oy = number(offset, 1, 0);
    const double sx = number(scale, 0, 1), sy = number(scale, 1, 1);
    const double c = std::cos(rotation), s = std::sin(rotation);
    // Each group of three is a column, so u' = c*sx*u + s*sy*v + ox and v' = -s*sx*u + c*sy*v +
    // oy. With a rotation of pi/2, scale 1 and offset (0, 1), c is 0 and s is 1, which sends (u,
    // v) to (v, 1 - u).
    return gltf::Json::array({c * sx, -s * sx, 0.0, s * sy, c * sy, 0.0, ox, oy, 1.0});
}

// The shader multiplies by a matrix for every live texture, so a texture without a transform needs
// this one.
const gltf::Json kIdentity3 = gltf::Json::array({1, 0, 0, 0, 1, 0, 0, 0, 1});

// Indexed by TextureSlot, so the order must follow that enum; the words appear in the error
// message of Features.
const char* const kSlotNames[kTextureSlots] = {"base colour", "metallic-roughness", "normal", "occlusion", "emissive"};

// Built on the first call and kept until the program ends, so MaterialFor can hold a reference to
// it just as it does to a document material.
const tinygltf::Material& DefaultMaterial()
{
    static const tinygltf::Material material;
    return material;
}

} // namespace

// Both arguments are kept as references and must outlive this object.
PbrMaterials::PbrMaterials(const tinygltf::Model& document, ModelWriter& writer) : m_document(document), m_writer(writer)
{
}

PbrMaterials::TextureUse PbrMaterials::Use(const tinygltf::TextureInfo& info) const
{
    return Use(info.index, info.texCoord, info.extensions);
}

// Resolves a texture reference to what the shader needs. A result with texture -1 means "no
// texture", which covers an unset index, an index past the end and a texture whose image index is
// invalid; callers test that one field.
PbrMaterials::TextureUse PbrMaterials::Use(int index, int texCoord, const tinygltf::ExtensionMap& extensions) const
{
    TextureUse use;
    if (index < 0 || size_t(index) >= m_document.textures.size())
        return use;
    const int source = m_document.textures[size_t(index)].source;
    if (source < 0 || size_t(source) >= m_document.images.size())
        return use;
    use.texture = index;
    use.uvSet = texCoord;
    use.transform = kIdentity3;
    const gltf::Json transform = Extension(extensions, "KHR_texture_transform");
    if (transform.is_object()) {
        use.transform = TransformMatrix(transform);
        // The extension may name its own coordinate set, which replaces the one of the texture
        // reference. With texCoord 0 outside and 1 inside the extension, the shader reads
        // TEXCOORD_1.
        if (transform.contains("texCoord") && transform["texCoord"].is_number_integer())
            use.uvSet = transform["texCoord"].get<int>();
    }
    return use;
}

// Goes through the same Use as Features, so the reported set is the one the normal map will really
// read, override included. `uvSet` stays untouched for an invalid material index and becomes 0
// when there is no usable map, so it means something only after a true result.
bool PbrMaterials::WantsTangents(int material, int& uvSet) const
{
    if (material < 0 || size_t(material) >= m_document.materials.size())
        return false;
    const tinygltf::NormalTextureInfo& info = m_document.materials[size_t(material)].normalTexture;
    const TextureUse use = Use(info.index, info.texCoord, info.extensions);
    uvSet = use.uvSet;
    return use.texture >= 0;
}

// Fills `uses` for all slots, then strikes out those this variant cannot show by setting their
// texture to -1. The features record just what the shader will read: a primitive with sets 0 and 1
// whose textures all read set 1 gives uvSets {1}.
PbrFeatures PbrMaterials::Features(const tinygltf::Material& material, const std::string& name,
                                   const StreamSet& streams, const std::string& who,
                                   TextureUse (&uses)[kTextureSlots]) const
{
    const tinygltf::PbrMetallicRoughness& pbr = material.pbrMetallicRoughness;
    uses[kBaseColor] = Use(pbr.baseColorTexture);
    uses[kMetallicRoughness] = Use(pbr.metallicRoughnessTexture);
    uses[kNormal] = Use(material.normalTexture.index, material.normalTexture.texCoord, material.normalTexture.extensions);
    uses[kOcclusion] =
        Use(material.occlusionTexture.index, material.occlusionTexture.texCoord, material.occlusionTexture.extensions);
    uses[kEmissive] = Use(material.emissiveTexture);

    PbrFeatures f;
    f.normals = streams.normals;
    f.colours = streams.colours;
    f.unlit = material.extensions.count("KHR_materials_unlit") > 0;
    for (int s = 0; s < kTextureSlots; ++s) {
        TextureUse& use = uses[s];
        // Without lighting only the base colour is read. Dropping the other slots before the check
        // below also means that an unlit material cannot fail over a coordinate set it has no use
        // for.
        if (use.texture < 0 || (f.unlit && s != kBaseColor)) {
            use.texture = -1;
            continue;
        }
        if (!streams.uvSets.count(use.uvSet))
            throw gltf::LoadError(m_writer.Model().path,
                                  "material " + gltf::Quote(name) + " reads its " + kSlotNames[s] +
                                      " texture from TEXCOORD_" + std::to_string(use.uvSet) + ", which " + who +
                                      " lacks");
        // The shader builds its tangent frame from both streams, so without either the map is left
        // out and the plain normal is used. This comes after the coordinate check, so a normal map
        // on a lacking set is still an error.
        if (s == kNormal && !(streams.normals && streams.tangents)) {
            use.texture = -1;
            continue;
        }
        f.textureUv[s] = use.uvSet;
        f.uvSets.insert(use.uvSet);
    }
    // Must follow the loop, which decides the normal slot. A tangent stream without a live normal
    // map is not declared, so such primitives share the variant of those without tangents.
    f.tangents = f.textureUv[kNormal] >= 0;
    f.alpha = material.alphaMode == "MASK" ? AlphaMode::Mask : material.alphaMode == "BLEND" ? AlphaMode::Blend
                                                                                               : AlphaMode::Opaque;
    f.doubleSided = material.doubleSided;
    f.jointCount = streams.jointCount;
    f.lights = m_lights;
    return f;
}

// Writes values under the uniform names that FillTechnique declares. The conditional ones test the
// same textureUv entries as there, so a value is not set for a uniform the technique lacks.
void PbrMaterials::FillValues(gltf::Material& out, const tinygltf::Material& material, const PbrFeatures& features,
                              const TextureUse (&uses)[kTextureSlots]) const
{
    const tinygltf::PbrMetallicRoughness& pbr = material.pbrMetallicRoughness;
    gltf::Json base = gltf::Json::array({1.0, 1.0, 1.0, 1.0});
    // Components the file leaves out keep the default 1; extra ones are ignored.
    for (size_t i = 0; i < 4 && i < pbr.baseColorFactor.size(); ++i)
        base[i] = pbr.baseColorFactor[i];
    out.values.emplace_back("u_baseColorFactor", base);
    out.values.emplace_back("u_metallicFactor", pbr.metallicFactor);
    out.values.emplace_back("u_roughnessFactor", pbr.roughnessFactor);
    double strength = 1.0;
    const gltf::Json emissiveStrength = Extension(material.extensions, "KHR_materials_emissive_strength");
    if (emissiveStrength.is_object() && emissiveStrength.contains("emissiveStrength") &&
        emissiveStrength["emissiveStrength"].is_number())
        strength = emissiveStrength["emissiveStrength"].get<double>();
    gltf::Json emissive = gltf::Json::array({0.0, 0.0, 0.0});
    // The strength is folded into the factor, so the shader needs no uniform for it: a factor of
    // 0.5 with strength 4 is stored as 2.0, above 1 and left to the tone mapping.
    for (size_t i = 0; i < 3 && i < material.emissiveFactor.size(); ++i)
        emissive[i] = material.emissiveFactor[i] * strength;
    out.values.emplace_back("u_emissiveFactor", emissive);
    out.values.emplace_back("u_alphaCutoff", material.alphaCutoff);
    for (int s = 0; s < kTextureSlots; ++s) {
        if (features.textureUv[s] < 0)
            continue;
        // The texture is given by id, "texture3" for index 3 of the document, so the model's
        // textures have to go by that naming.
        out.values.emplace_back(SamplerUniform(TextureSlot(s)), "texture" + std::to_string(uses[s].texture));
        out.values.emplace_back(TransformUniform(TextureSlot(s)), uses[s].transform);
    }
    if (features.textureUv[kNormal] >= 0)
        out.values.emplace_back("u_normalScale", material.normalTexture.scale);
    if (features.textureUv[kOcclusion] >= 0)
        out.values.emplace_back("u_occlusionStrength", material.occlusionTexture.strength);
}

// Features runs even when the material exists already, since the key is made from its result. It
// also throws before anything is added to the model, so a failed call leaves no half-made material
// behind.
std::string PbrMaterials::MaterialFor(int index, const StreamSet& streams, const std::string& who)
{
    // -1 and indices past the end both take the default material.
    const bool known = index >= 0 && size_t(index) < m_document.materials.size();
    const tinygltf::Material& material = known ? m_document.materials[size_t(index)] : DefaultMaterial();
    const std::string base = known ? "material" + std::to_string(index) : "default";
    TextureUse uses[kTextureSlots];
    const PbrFeatures features = Features(material, material.name.empty() ? base : material.name, streams, who, uses);
    // The index is part of the key because two materials may share a technique and still differ in
    // their factors and textures.
    const std::string key = std::to_string(index) + "/" + features.Key();
    const auto made = m_made.find(key);
    if (made != m_made.end())
        return made->second;
    const std::string technique = EnsurePbrTechnique(m_writer, features);
    std::string id = base;
    // The first variant keeps the plain id and later ones are numbered from 2: "material3",
    // "material3~2", "material3~3".
    for (int n = 2; m_writer.Model().materials.Contains(id); ++n)
        id = base + "~" + std::to_string(n);
    gltf::Material& out = m_writer.Model().materials.Add(id);
    out.name = known && !material.name.empty() ? material.name : id;
    out.technique = technique;
    out.translucent = features.alpha == AlphaMode::Blend;
    FillValues(out, material, features, uses);
    return m_made.emplace(key, id).first->second;
}

} // namespace gltf2
