/*
 * Turns a document's material, together with the vertex streams of the primitive it is shown on,
 * into a glTF 1.0 material and returns its id. MaterialFor drives the work: Features resolves the
 * texture references and settles the shader variant, the variant's key is looked up among the
 * materials already made, and on a miss a technique is ensured and FillValues writes the uniform
 * values. Features and FillValues share the `uses` array, so they must run in that order on the
 * same one. SetLights has to come before MaterialFor, because Features copies the lights into the
 * variant.
 */
#include "PbrMaterials.h"

#include "MaterialExtensions.h"
#include "ValueJson.h"

#include "gltf/LoadError.h"

#include <cmath>

namespace gltf2 {

namespace {

// Column-major T * R * S of KHR_texture_transform.
gltf::Json TransformMatrix(const gltf::Json& t)
{
    // Reads one array entry and falls back when the array is absent, too short or not numeric
    // there, so a scale of [2] gives 2 for u and 1 for v.
    auto number = [](const gltf::Json& j, size_t i, double fallback) {
        return j.is_array() && j.size() > i && j[i].is_number() ? j[i].get<double>() : fallback;
    };
    // A named null, so that both sides of the conditionals below are lvalues and the references
    // bind without a copy. The contains checks are needed because operator[] on a const JSON
    // object requires the key to exist.
    const gltf::Json none;
    const gltf::Json& offset = t.contains("offset") ? t["offset"] : none;
    const gltf::Json& scale = t.contains("scale") ? t["scale"] : none;
    const double rotation = t.contains("rotation") && t["rotation"].is_number() ? t["rotation"].get<double>() : 0.0;
    const double ox = number(offset, 0, 0), oy = number(offset, 1, 0);
    const double sx = number(scale, 0, 1), sy = number(scale, 1, 1);
    const double c = std::cos(rotation), s = std::sin(rotation);
    // The nine numbers are three columns, and the shader computes matrix * (u, v, 1). With offset
    // (0.5, 0), scale (2, 2) and no rotation, the point (0.25, 0.25) goes to (1.0, 0.5). A
    // positive rotation takes (1, 0) towards negative v, hence the minus sign in the first column.
    return gltf::Json::array({c * sx, -s * sx, 0.0, s * sy, c * sy, 0.0, ox, oy, 1.0});
}

// The shader multiplies each texture lookup by a matrix, so a texture without a transform still
// needs this one.
const gltf::Json kIdentity3 = gltf::Json::array({1, 0, 0, 0, 1, 0, 0, 0, 1});

// Indexed by slot number, so the order has to follow the TextureSlot values. The names appear in
// the error about a missing coordinate set.
const char* const kSlotNames[kTextureSlots] = {
    "base colour", "metallic-roughness", "normal", "occlusion", "emissive",
    "clearcoat", "clearcoat roughness", "clearcoat normal", "sheen colour", "sheen roughness",
    "specular", "specular colour", "transmission", "thickness"};

// A specular-glossiness material's slots carry its own textures.
const char* SlotName(int slot, const PbrFeatures& f)
{
    if (f.models[kModelSpecularGlossiness] && slot == kBaseColor)
        return "diffuse";
    if (f.models[kModelSpecularGlossiness] && slot == kMetallicRoughness)
        return "specular-glossiness";
    return kSlotNames[slot];
}

// The extension's object of each model the material uses (null for the others).
std::array<gltf::Json, kMaterialModels> ModelObjects(const tinygltf::Material& material)
{
    // Entries start as JSON null and stay so when the extension is missing or is not an object;
    // Features takes null to mean that the model is not used.
    std::array<gltf::Json, kMaterialModels> objects;
    for (int m = 0; m < kMaterialModels; ++m) {
        const gltf::Json object = Extension(material.extensions, ModelInfo(MaterialModel(m)).extension);
        if (object.is_object())
            objects[size_t(m)] = object;
    }
    return objects;
}

const tinygltf::Material& DefaultMaterial()
{
    // Static, so that the reference handed out outlives the call. MaterialFor binds to it for an
    // index that names no material of the document.
    static const tinygltf::Material material;
    return material;
}

} // namespace

// Both arguments are kept as references and must outlive this object.
PbrMaterials::PbrMaterials(const tinygltf::Model& document, ModelWriter& writer) : m_document(document), m_writer(writer)
{
}

// The overloads for tinygltf's structures and for raw JSON all end in the one taking a transform,
// where indices are checked and the matrix is made.
PbrMaterials::TextureUse PbrMaterials::Use(const tinygltf::TextureInfo& info) const
{
    return Use(info.index, info.texCoord, info.extensions);
}

PbrMaterials::TextureUse PbrMaterials::Use(int index, int texCoord, const tinygltf::ExtensionMap& extensions) const
{
    return Use(index, texCoord, Extension(extensions, "KHR_texture_transform"));
}

// A texture reference inside an extension's object, which tinygltf leaves as JSON.
PbrMaterials::TextureUse PbrMaterials::Use(const gltf::Json& info) const
{
    // A missing or non-integer index gives a default TextureUse, whose texture of -1 means "no
    // texture" to the callers.
    if (!info.is_object() || !info.contains("index") || !info["index"].is_number_integer())
        return {};
    const int texCoord = info.contains("texCoord") && info["texCoord"].is_number_integer() ? info["texCoord"].get<int>() : 0;
    const gltf::Json none;
    const gltf::Json& extensions = info.contains("extensions") ? info["extensions"] : none;
    // The object test and the key test come before the lookup in the next statement, since
    // operator[] on a const object needs a key that is there. A null passed on instead means no
    // transform.
    const bool transformed = extensions.is_object() && extensions.contains("KHR_texture_transform");
    return Use(info["index"].get<int>(), texCoord, transformed ? extensions["KHR_texture_transform"] : none);
}

// The result counts as a texture only when its index is not negative. An index outside the
// document, or a texture whose image is missing, leaves -1 and drops the texture instead of
// failing the load.
PbrMaterials::TextureUse PbrMaterials::Use(int index, int texCoord, const gltf::Json& transform) const
{
    TextureUse use;
    if (index < 0 || size_t(index) >= m_document.textures.size())
        return use;
    // A texture may have no source of its own, in which case tinygltf leaves -1 here, so the lower
    // bound has to be tested as well.
    const int source = m_document.textures[size_t(index)].source;
    if (source < 0 || size_t(source) >= m_document.images.size())
        return use;
    use.texture = index;
    use.uvSet = texCoord;
    use.transform = kIdentity3;
    if (transform.is_object()) {
        use.transform = TransformMatrix(transform);
        // The extension's own texCoord overrides that of the texture reference: a reference to set
        // 0 whose transform says 1 reads TEXCOORD_1.
        if (transform.contains("texCoord") && transform["texCoord"].is_number_integer())
            use.uvSet = transform["texCoord"].get<int>();
    }
    return use;
}

// Needs no streams, so it can be asked before a primitive's tangents exist. `uvSet` is left
// untouched for an index outside the document, and means something only when the result is true.
bool PbrMaterials::WantsTangents(int material, int& uvSet) const
{
    if (material < 0 || size_t(material) >= m_document.materials.size())
        return false;
    const tinygltf::Material& m = m_document.materials[size_t(material)];
    const tinygltf::NormalTextureInfo& info = m.normalTexture;
    TextureUse use = Use(info.index, info.texCoord, info.extensions);
    // The shader builds a single tangent frame for both normal maps, so the base normal map
    // decides the coordinate set and the clearcoat's is consulted only when the base has no usable
    // one.
    if (use.texture < 0) {
        const gltf::Json clearcoat = Extension(m.extensions, ModelInfo(kModelClearcoat).extension);
        if (clearcoat.is_object() && clearcoat.contains("clearcoatNormalTexture"))
            use = Use(clearcoat["clearcoatNormalTexture"]);
    }
    uvSet = use.uvSet;
    return use.texture >= 0;
}

// Fills `uses` slot by slot, then lets the material's models replace slots, then strikes out what
// this primitive cannot show. What survives is recorded in textureUv and uvSets, which select the
// shader variant. It throws LoadError when a texture that is needed reads a coordinate set the
// primitive lacks.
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
    const std::array<gltf::Json, kMaterialModels> objects = ModelObjects(material);
    // An unlit material skips its models altogether, so their flags stay off and their textures
    // never enter `uses`.
    for (int m = 0; m < kMaterialModels && !f.unlit; ++m) {
        if (objects[size_t(m)].is_null())
            continue;
        f.models[size_t(m)] = true;
        // A slot claimed by a model is overwritten even when the model has no texture for it.
        // Otherwise a specular-glossiness material without a diffuse texture would go on sampling
        // the base colour texture of its metallic-roughness part.
        for (const ModelTexture& texture : ModelInfo(MaterialModel(m)).textures)
            uses[texture.slot] =
                objects[size_t(m)].contains(texture.member) ? Use(objects[size_t(m)][texture.member]) : TextureUse();
    }
    for (int s = 0; s < kTextureSlots; ++s) {
        TextureUse& use = uses[s];
        // This comes before the coordinate set check, so a texture an unlit variant never samples
        // cannot cause an error about its set.
        if (use.texture < 0 || (f.unlit && s != kBaseColor)) {
            use.texture = -1;
            continue;
        }
        // Checked before the tangent test below, so a normal map that names a missing set is an
        // error even on a primitive where the map would have been dropped.
        if (!streams.uvSets.count(use.uvSet))
            throw gltf::LoadError(m_writer.Model().path,
                                  "material " + gltf::Quote(name) + " reads its " + SlotName(s, f) +
                                      " texture from TEXCOORD_" + std::to_string(use.uvSet) + ", which " + who +
                                      " lacks");
        // The shader's tangent frame takes a normal and a tangent. Without both, the map is
        // dropped and the surface keeps its plain normal; its coordinate set is then not recorded
        // either, unless another texture reads it.
        if ((s == kNormal || s == kClearcoatNormal) && !(streams.normals && streams.tangents)) {
            use.texture = -1;
            continue;
        }
        f.textureUv[s] = use.uvSet;
        f.uvSets.insert(use.uvSet);
    }
    // Tangents are asked for only when a normal map survived the loop, so a primitive's tangents
    // alone do not create another variant.
    f.tangents = f.textureUv[kNormal] >= 0 || f.textureUv[kClearcoatNormal] >= 0;
    // A mode other than MASK or BLEND, an empty one included, counts as opaque.
    f.alpha = material.alphaMode == "MASK" ? AlphaMode::Mask : material.alphaMode == "BLEND" ? AlphaMode::Blend
                                                                                               : AlphaMode::Opaque;
    f.doubleSided = material.doubleSided;
    f.jointCount = streams.jointCount;
    f.lights = m_lights;
    return f;
}

// Writes the values in the terms of the chosen variant: `features` and `uses` must come from the
// same Features call, since textureUv says which slots are live and `uses` says what they hold.
void PbrMaterials::FillValues(gltf::Material& out, const tinygltf::Material& material, const PbrFeatures& features,
                              const TextureUse (&uses)[kTextureSlots]) const
{
    const tinygltf::PbrMetallicRoughness& pbr = material.pbrMetallicRoughness;
    gltf::Json base = gltf::Json::array({1.0, 1.0, 1.0, 1.0});
    // Copies at most four entries and leaves the rest at 1, so a short factor array cannot be read
    // past its end.
    for (size_t i = 0; i < 4 && i < pbr.baseColorFactor.size(); ++i)
        base[i] = pbr.baseColorFactor[i];
    const std::array<gltf::Json, kMaterialModels> objects = ModelObjects(material);
    // The shader has one base colour uniform for both workflows, so the diffuse factor takes the
    // place of the base colour factor, with opaque white as its fallback.
    if (features.models[kModelSpecularGlossiness])
        base = ModelValue({"u_baseColorFactor", 0, "diffuseFactor", gltf::Json::array({1.0, 1.0, 1.0, 1.0})},
                          objects[kModelSpecularGlossiness]);
    out.values.emplace_back("u_baseColorFactor", base);
    // Each model in use brings its own list of uniforms, whose values are taken from its extension
    // object.
    for (int m = 0; m < kMaterialModels; ++m)
        if (features.models[size_t(m)])
            for (const ModelUniform& uniform : ModelInfo(MaterialModel(m)).uniforms)
                out.values.emplace_back(uniform.glslName, ModelValue(uniform, objects[size_t(m)]));
    // Written for specular-glossiness too, because the shader declares both uniforms in each
    // variant; there it then sets metallic to 0 and derives roughness from the glossiness.
    out.values.emplace_back("u_metallicFactor", pbr.metallicFactor);
    out.values.emplace_back("u_roughnessFactor", pbr.roughnessFactor);
    double strength = 1.0;
    const gltf::Json emissiveStrength = Extension(material.extensions, "KHR_materials_emissive_strength");
    if (emissiveStrength.is_object() && emissiveStrength.contains("emissiveStrength") &&
        emissiveStrength["emissiveStrength"].is_number())
        strength = emissiveStrength["emissiveStrength"].get<double>();
    gltf::Json emissive = gltf::Json::array({0.0, 0.0, 0.0});
    // The strength is multiplied in here, as the shader has no uniform for it. A factor of 0.5
    // with a strength of 4 gives 2.0; values above 1 are kept and left to the shader's tone
    // mapping.
    for (size_t i = 0; i < 3 && i < material.emissiveFactor.size(); ++i)
        emissive[i] = material.emissiveFactor[i] * strength;
    out.values.emplace_back("u_emissiveFactor", emissive);
    out.values.emplace_back("u_alphaCutoff", material.alphaCutoff);
    for (int s = 0; s < kTextureSlots; ++s) {
        // Tests textureUv and not the texture index, so that values are written just for the slots
        // whose samplers the variant has.
        if (features.textureUv[s] < 0)
            continue;
        // The texture is named by its index in the document, 3 giving "texture3", so the model's
        // textures must carry ids made the same way.
        out.values.emplace_back(SamplerUniform(TextureSlot(s)), "texture" + std::to_string(uses[s].texture));
        out.values.emplace_back(TransformUniform(TextureSlot(s)), uses[s].transform);
    }
    // The scale, like the occlusion strength below, is declared by the shader only together with
    // its map, so it is written under the same condition.
    if (features.textureUv[kNormal] >= 0)
        out.values.emplace_back("u_normalScale", material.normalTexture.scale);
    if (features.textureUv[kOcclusion] >= 0)
        out.values.emplace_back("u_occlusionStrength", material.occlusionTexture.strength);
}

// Returns the same id for repeated calls with one index and one variant, and makes a new material
// when either differs. Features runs before the lookup each time, since the key depends on its
// result, and so a missing coordinate set is reported for each primitive that has the problem.
std::string PbrMaterials::MaterialFor(int index, const StreamSet& streams, const std::string& who)
{
    // Negative and too large indices both end up at the default material instead of failing.
    const bool known = index >= 0 && size_t(index) < m_document.materials.size();
    const tinygltf::Material& material = known ? m_document.materials[size_t(index)] : DefaultMaterial();
    const std::string base = known ? "material" + std::to_string(index) : "default";
    TextureUse uses[kTextureSlots];
    const PbrFeatures features = Features(material, material.name.empty() ? base : material.name, streams, who, uses);
    // Holds the index and not the material's name, because names may be empty or shared by several
    // materials.
    const std::string key = std::to_string(index) + "/" + features.Key();
    const auto made = m_made.find(key);
    if (made != m_made.end())
        return made->second;
    const std::string technique = EnsurePbrTechnique(m_writer, features);
    std::string id = base;
    // Finds a free id for further variants: the first is "material3", the next "material3~2", then
    // "material3~3". The default material counts up the same way from "default".
    for (int n = 2; m_writer.Model().materials.Contains(id); ++n)
        id = base + "~" + std::to_string(n);
    gltf::Material& out = m_writer.Model().materials.Add(id);
    // Variants of one material keep its name and differ only in id; an unnamed material is called
    // by its id.
    out.name = known && !material.name.empty() ? material.name : id;
    out.technique = technique;
    out.translucent = features.alpha == AlphaMode::Blend;
    FillValues(out, material, features, uses);
    // The id is remembered only after the values are filled in, so a failure on the way leaves no
    // entry for an unfinished material.
    return m_made.emplace(key, id).first->second;
}

} // namespace gltf2
