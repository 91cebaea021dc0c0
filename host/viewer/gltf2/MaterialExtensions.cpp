/*
 * Holds a constant table of material extensions and reads uniform values out of an extension's
 * JSON with its help. ModelInfo hands out a row of the table; ModelValue takes one uniform of such
 * a row with the extension's object and gives either the file's value or the uniform's fallback.
 * The fallback serves both as the default and as the pattern for the shape a file's value must
 * have.
 */
#include "MaterialExtensions.h"

namespace gltf2 {

namespace {

constexpr int kFloat = 5126, kVec3 = 35665;

using gltf::Json;

// Has to stand before kModels: both are initialised at run time in the order written, and the
// table copies this value.
const Json kWhite3 = Json::array({1.0, 1.0, 1.0});

// Rows are indexed directly by MaterialModel, so their order has to follow that enum's values.
const MaterialModelInfo kModels[kMaterialModels] = {
    {"KHR_materials_pbrSpecularGlossiness", "SPECULAR_GLOSSINESS", "sg",
     {{"u_sgSpecularFactor", kVec3, "specularFactor", kWhite3}, {"u_glossinessFactor", kFloat, "glossinessFactor", 1.0}},
     {{kBaseColor, "diffuseTexture"}, {kMetallicRoughness, "specularGlossinessTexture"}}},
    {"KHR_materials_ior", "MATERIAL_IOR", "ior", {{"u_ior", kFloat, "ior", 1.5}}, {}},
    {"KHR_materials_specular", "SPECULAR_LAYER", "sl",
     {{"u_specularFactor", kFloat, "specularFactor", 1.0}, {"u_specularColorFactor", kVec3, "specularColorFactor", kWhite3}},
     {{kSpecular, "specularTexture"}, {kSpecularColor, "specularColorTexture"}}},
    {"KHR_materials_clearcoat", "CLEARCOAT", "cc",
     {{"u_clearcoatFactor", kFloat, "clearcoatFactor", 0.0},
      {"u_clearcoatRoughnessFactor", kFloat, "clearcoatRoughnessFactor", 0.0},
      {"u_clearcoatNormalScale", kFloat, "clearcoatNormalTexture/scale", 1.0}},
     {{kClearcoat, "clearcoatTexture"}, {kClearcoatRoughness, "clearcoatRoughnessTexture"},
      {kClearcoatNormal, "clearcoatNormalTexture"}}},
    {"KHR_materials_sheen", "SHEEN", "sheen",
     {{"u_sheenColorFactor", kVec3, "sheenColorFactor", Json::array({0.0, 0.0, 0.0})},
      {"u_sheenRoughnessFactor", kFloat, "sheenRoughnessFactor", 0.0}},
     {{kSheenColor, "sheenColorTexture"}, {kSheenRoughness, "sheenRoughnessTexture"}}},
    {"KHR_materials_transmission", "TRANSMISSION", "tr",
     {{"u_transmissionFactor", kFloat, "transmissionFactor", 0.0}}, {{kTransmission, "transmissionTexture"}}},
    // An attenuation distance of 0 stands for the extension's infinity.
    {"KHR_materials_volume", "VOLUME", "vol",
     {{"u_thicknessFactor", kFloat, "thicknessFactor", 0.0},
      {"u_attenuationDistance", kFloat, "attenuationDistance", 0.0},
      {"u_attenuationColor", kVec3, "attenuationColor", kWhite3}},
     {{kThickness, "thicknessTexture"}}},
};

// A number matches a number; otherwise the value has to be an array of the fallback's length
// holding only numbers. Against kWhite3, [1, 0.5, 0] passes while [1, 0.5] and a lone 1 do not.
bool SameShape(const Json& value, const Json& fallback)
{
    if (fallback.is_number())
        return value.is_number();
    if (!value.is_array() || value.size() != fallback.size())
        return false;
    for (const Json& item : value)
        if (!item.is_number())
            return false;
    return true;
}

} // namespace

const MaterialModelInfo& ModelInfo(MaterialModel model)
{
    return kModels[model];
}

Json ModelValue(const ModelUniform& uniform, const Json& extension)
{
    const std::string member = uniform.member;
    // For "clearcoatNormalTexture/scale" the slash is at 22, so the outer key is
    // clearcoatNormalTexture and the inner one scale; a member without a slash is looked up in the
    // extension itself.
    const size_t slash = member.find('/');
    const Json* holder = &extension;
    std::string key = member;
    if (slash != std::string::npos) {
        const std::string outer = member.substr(0, slash);
        if (!extension.is_object() || !extension.contains(outer))
            return uniform.fallback;
        holder = &extension[outer];
        key = member.substr(slash + 1);
    }
    // The contains test has to come before operator[], which must not be given a missing key on a
    // const Json.
    if (!holder->is_object() || !holder->contains(key) || !SameShape((*holder)[key], uniform.fallback))
        return uniform.fallback;
    return (*holder)[key];
}

} // namespace gltf2
