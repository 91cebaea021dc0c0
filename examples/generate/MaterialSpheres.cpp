/*
 * Writes a set of .glb files, each a row of spheres that differ in material. SphereRows collects
 * one document: its constructor stores the sphere data that all its meshes reuse, Add appends a
 * material, mesh and node, and Write adds camera and scene and saves, so it comes last and once.
 * The material helpers build JSON without touching the document. A texture index counts within one
 * document, so textures must come from the same SphereRows that receives the material.
 */
#include "MaterialSpheres.h"

#include "Document2.h"
#include "Png.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace examples {

namespace {

constexpr int kTriangles = 4;
// The spheres have radius 1, so centres 2.4 apart leave a gap of 0.4.
constexpr double kSpacing = 2.4;

const Json kOrange = {0.9, 0.45, 0.2};

// RGBA: four bright and four dark bands from top to bottom, in every channel.
std::vector<std::uint8_t> StripeTexture(int size)
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The product comes first because 8 / size would be 0 in integers. At size 32, rows 0
            // to 3 are bright, 4 to 7 dark and so on. Equal channels let one texture serve
            // extensions that read red, green or alpha.
            const std::uint8_t level = (y * 8 / size) % 2 == 0 ? 255 : 40;
            pixels.insert(pixels.end(), {level, level, level, level});
        }
    return pixels;
}

// A normal map of ridges running round the sphere (across v).
std::vector<std::uint8_t> RidgeTexture(int size)
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < size; ++y) {
        // Eight full waves fit the height, so at size 64 a ridge takes 8 rows. The normal (0,
        // slope, 1) / length is mapped from [-1, 1] to bytes: in row 2 the slope is 0.6, the
        // length 1.166 and the pixel (128, 193, 236).
        const double slope = 0.6 * std::sin(double(y) / size * 16 * 3.14159265);
        const double length = std::sqrt(1 + slope * slope);
        for (int x = 0; x < size; ++x)
            pixels.insert(pixels.end(), {128, std::uint8_t(127.5 + 127.5 * slope / length),
                                         std::uint8_t(127.5 + 127.5 / length)});
    }
    return pixels;
}

class SphereRows {
public:
    SphereRows()
    {
        Geometry sphere = Sphere(32, 20);
        for (float& p : sphere.positions) // radius 1
            p *= 2;
        m_attributes = {{"POSITION", m_doc.AddFloats(sphere.positions, "VEC3")},
                        {"NORMAL", m_doc.AddFloats(sphere.normals, "VEC3")},
                        {"TEXCOORD_0", m_doc.AddFloats(sphere.uvs, "VEC2")}};
        m_indices = m_doc.AddIndices(sphere.indices, 5123);
        m_doc.Push("samplers", {{"magFilter", 9729}, {"minFilter", 9987}});
    }

    // A texture of the PNG, by index.
    int Texture(const std::vector<std::uint8_t>& pixels, int size, int channels)
    {
        // channels must equal the bytes stored for each pixel: 4 for the stripes, 3 for the
        // ridges.
        const int image = m_doc.AddPngImage(EncodePng(pixels, size, size, channels));
        return m_doc.Push("textures", {{"source", image}, {"sampler", 0}});
    }
    // -1 means not made yet; the first call stores the index and later calls return it, so the
    // image is added once at most.
    int Stripes() { return m_stripes < 0 ? m_stripes = Texture(StripeTexture(32), 32, 4) : m_stripes; }
    int Checker() { return m_checker < 0 ? m_checker = Texture(CheckerTexture(32), 32, 3) : m_checker; }
    int Ridges() { return Texture(RidgeTexture(64), 64, 3); }

    // A sphere of `material` in column `column` of `columns`, row `row` of
    // `rows` (0 on top), as a root node named `name`.
    void Add(const std::string& name, Json material, int column, int columns, int row = 0, int rows = 1)
    {
        material["name"] = name;
        const int index = m_doc.Push("materials", material);
        Json primitive = {{"attributes", m_attributes}, {"indices", m_indices}, {"material", index}, {"mode", kTriangles}};
        const int mesh = m_doc.Push("meshes", {{"primitives", Json::array({primitive})}});
        // Centres the grid on the origin: with 4 columns x runs from -3.6 to 3.6, and with 2 rows
        // y is 1.25, then -1.25. Dividing by 2.0 keeps the half steps that integers would drop.
        const double x = (column - (columns - 1) / 2.0) * kSpacing, y = ((rows - 1) / 2.0 - row) * 2.5;
        m_nodes.push_back(m_doc.Push("nodes", {{"name", name}, {"mesh", mesh}, {"translation", {x, y, 0.0}}}));
        m_columns = std::max(m_columns, columns);
        m_rows = std::max(m_rows, rows);
    }

    void Write(const std::filesystem::path& path, const std::vector<std::string>& extensions)
    {
        m_doc.json["extensionsUsed"] = extensions;
        // The half width covers the columns plus a margin, or the rows' half height times 4/3,
        // whichever is larger. Four columns in one row give max(5.1, 2.07), so xmag is 5.1 and
        // ymag 3.825.
        const double xmag = std::max(m_columns * kSpacing / 2 + 0.3, (m_rows * 2.5 / 2 + 0.3) * 4 / 3);
        m_doc.Push("cameras", {{"type", "orthographic"},
                               {"orthographic", {{"xmag", xmag}, {"ymag", xmag * 0.75}, {"znear", 0.1}, {"zfar", 100.0}}}});
        // A glTF camera looks along its -Z, so from z = 10 the spheres lie 9 to 11 away, between
        // znear and zfar.
        m_nodes.push_back(m_doc.Push("nodes", {{"name", "front"}, {"camera", 0}, {"translation", {0.0, 0.0, 10.0}}}));
        m_doc.Push("scenes", {{"nodes", m_nodes}});
        m_doc.json["scene"] = 0;
        m_doc.WriteGlb(path.string());
    }

private:
    Document2 m_doc;
    Json m_attributes;
    int m_indices = -1;
    int m_stripes = -1;
    int m_checker = -1;
    Json m_nodes = Json::array();
    int m_columns = 1;
    int m_rows = 1;
};

Json MetalRough(const Json& colour, double metallic, double roughness)
{
    return {{"pbrMetallicRoughness", {{"baseColorFactor", {colour[0], colour[1], colour[2], 1.0}},
                                      {"metallicFactor", metallic},
                                      {"roughnessFactor", roughness}}}};
}

// The material is taken by value, so the caller's base stays unchanged. The new extension joins
// those already there, so calls can be nested.
Json With(Json material, const char* extension, Json object)
{
    material["extensions"][extension] = std::move(object);
    return material;
}

Json TextureRef(int texture)
{
    return {{"index", texture}};
}

const char* const kSpecGloss = "KHR_materials_pbrSpecularGlossiness";

// There is no pbrMetallicRoughness part, so a reader that ignores the extension falls back to that
// model's defaults.
Json SpecGloss(const Json& diffuse, const Json& specular, double glossiness)
{
    return {{"extensions",
             {{kSpecGloss, {{"diffuseFactor", {diffuse[0], diffuse[1], diffuse[2], 1.0}},
                            {"specularFactor", specular},
                            {"glossinessFactor", glossiness}}}}}};
}

// Dielectric, metal-like (black diffuse, coloured specular) sharp and
// blurred, then textured.
void WriteSpecularGlossiness(const std::filesystem::path& path)
{
    SphereRows rows;
    rows.Add("dielectric", SpecGloss(kOrange, {0.04, 0.04, 0.04}, 0.7), 0, 4);
    rows.Add("metal_sharp", SpecGloss({0, 0, 0}, kOrange, 0.92), 1, 4);
    rows.Add("metal_blurred", SpecGloss({0, 0, 0}, kOrange, 0.5), 2, 4);
    // The factors multiply the textures: with glossiness 1.0 the stripes' alpha alone decides,
    // giving 1.0 in bright bands and about 0.16 (40 / 255) in dark ones.
    Json textured = SpecGloss({1, 1, 1}, {0.5, 0.5, 0.5}, 1.0);
    textured["extensions"][kSpecGloss]["diffuseTexture"] = TextureRef(rows.Checker());
    textured["extensions"][kSpecGloss]["specularGlossinessTexture"] = TextureRef(rows.Stripes());
    rows.Add("textured", textured, 3, 4);
    rows.Write(path, {kSpecGloss});
}

void WriteSpecularGlossinessTwins(const std::filesystem::path& path)
{
    SphereRows rows;
    rows.Add("sg_dielectric", SpecGloss(kOrange, {0.04, 0.04, 0.04}, 0.7), 0, 3);
    rows.Add("mr_dielectric", MetalRough(kOrange, 0, 0.3), 0, 3);
    rows.Add("sg_metal_sharp", SpecGloss({0, 0, 0}, kOrange, 0.92), 1, 3);
    rows.Add("mr_metal_sharp", MetalRough(kOrange, 1, 0.08), 1, 3);
    rows.Add("sg_metal_blurred", SpecGloss({0, 0, 0}, kOrange, 0.5), 2, 3);
    rows.Add("mr_metal_blurred", MetalRough(kOrange, 1, 0.5), 2, 3);
    rows.Write(path, {kSpecGloss});
}

// A row of `base`, each sphere with one of the extension's objects (none
// for null); `objects` may add textures to the document.
using Objects = std::function<std::vector<Json>(SphereRows&)>;

// The callback runs first, on the rows that will receive the spheres, so that its texture indices
// fit the document. `extensions` names what the base already uses; the varied extension is
// appended here.
void WriteExtensionRow(const std::filesystem::path& path, const char* extension, const Json& base,
                       const Objects& objects, std::vector<std::string> extensions = {})
{
    SphereRows rows;
    const std::vector<Json> list = objects(rows);
    // substr(4) drops "KHR_", so the first sphere of the ior row is named materials_ior_0; a
    // prefix of another length would be cut wrongly.
    for (size_t i = 0; i < list.size(); ++i)
        rows.Add(std::string(extension).substr(4) + "_" + std::to_string(i),
                 list[i].is_null() ? base : With(base, extension, list[i]), int(i), int(list.size()));
    extensions.push_back(extension);
    rows.Write(path, extensions);
}

Json Emissive(const Json& material, const Json& colour)
{
    Json out = material;
    out["emissiveFactor"] = colour;
    return out;
}

} // namespace

void WriteMaterialSpheres(const std::filesystem::path& folder)
{
    WriteSpecularGlossiness(folder / "gltf2-gloss-workflow.glb");
    WriteSpecularGlossinessTwins(folder / "gltf2-gloss-workflow-twins.glb");
    // Reflectance seen head-on is ((n - 1) / (n + 1)) squared: 0 at 1.0, about 0.02 at 1.33, 0.04
    // at 1.5 and 0.18 at 2.5.
    WriteExtensionRow(folder / "gltf2-ior.glb", "KHR_materials_ior", MetalRough({0.05, 0.05, 0.08}, 0, 0.15),
                      [](SphereRows&) {
                          return std::vector<Json>{{{"ior", 1.0}}, {{"ior", 1.33}}, {{"ior", 1.5}}, {{"ior", 2.5}}};
                      });
    // An ior of 2.5 raises the head-on reflectance to about 0.18, which the specular values then
    // scale. It belongs to the base, so its extension has to be passed at the end.
    WriteExtensionRow(folder / "gltf2-reflectance-layer.glb", "KHR_materials_specular",
                      With(MetalRough({0.1, 0.15, 0.4}, 0, 0.2), "KHR_materials_ior", {{"ior", 2.5}}),
                      [](SphereRows& rows) {
                          return std::vector<Json>{{{"specularFactor", 0.0}},
                                                   {{"specularFactor", 0.5}},
                                                   {{"specularFactor", 1.0}},
                                                   {{"specularColorFactor", {1.0, 0.4, 0.1}}},
                                                   {{"specularTexture", TextureRef(rows.Stripes())}}};
                      },
                      {"KHR_materials_ior"});
    // The null entry shows strength 1, the default. At 4.0 the emission becomes (4.0, 1.4, 0.4),
    // beyond the 1.0 that emissiveFactor may reach by itself.
    WriteExtensionRow(folder / "gltf2-emissive-strength.glb", "KHR_materials_emissive_strength",
                      Emissive(MetalRough({0.02, 0.02, 0.02}, 0, 1), {1.0, 0.35, 0.1}), [](SphereRows&) {
                          return std::vector<Json>{nullptr, {{"emissiveStrength", 0.25}}, {{"emissiveStrength", 4.0}}};
                      });
    // In the last sphere the stripes scale the strength of the coat and the ridges bend the coat's
    // normal, while the rough base below keeps its smooth one.
    WriteExtensionRow(folder / "gltf2-clearcoat.glb", "KHR_materials_clearcoat", MetalRough({0.6, 0.05, 0.05}, 0, 0.8),
                      [](SphereRows& rows) {
                          return std::vector<Json>{
                              nullptr,
                              {{"clearcoatFactor", 1.0}, {"clearcoatRoughnessFactor", 0.03}},
                              {{"clearcoatFactor", 1.0}, {"clearcoatRoughnessFactor", 0.35}},
                              {{"clearcoatFactor", 1.0},
                               {"clearcoatRoughnessFactor", 0.03},
                               {"clearcoatTexture", TextureRef(rows.Stripes())},
                               {"clearcoatNormalTexture", TextureRef(rows.Ridges())}}};
                      });
    // In the last sphere the factors are all 1, so the textures alone set the sheen: colour from
    // the checker, roughness from the stripes' alpha.
    WriteExtensionRow(folder / "gltf2-sheen.glb", "KHR_materials_sheen", MetalRough({0.03, 0.03, 0.15}, 0, 0.9),
                      [](SphereRows& rows) {
                          return std::vector<Json>{
                              nullptr,
                              {{"sheenColorFactor", {1.0, 0.55, 0.8}}, {"sheenRoughnessFactor", 0.3}},
                              {{"sheenColorFactor", {1.0, 0.55, 0.8}}, {"sheenRoughnessFactor", 0.9}},
                              {{"sheenColorFactor", {1.0, 1.0, 1.0}},
                               {"sheenRoughnessFactor", 1.0},
                               {"sheenColorTexture", TextureRef(rows.Checker())},
                               {"sheenRoughnessTexture", TextureRef(rows.Stripes())}}};
                      });
    WriteExtensionRow(folder / "gltf2-transmission.glb", "KHR_materials_transmission",
                      MetalRough({0.95, 0.95, 0.95}, 0, 0.05), [](SphereRows& rows) {
                          return std::vector<Json>{nullptr,
                                                   {{"transmissionFactor", 0.5}},
                                                   {{"transmissionFactor", 1.0}},
                                                   {{"transmissionFactor", 1.0},
                                                    {"transmissionTexture", TextureRef(rows.Stripes())}}};
                      });
    // A volume tints light that passes through the body, so the base must transmit; the null
    // sphere shows it without thickness.
    const Json clear = With(MetalRough({1, 1, 1}, 0, 0.05), "KHR_materials_transmission", {{"transmissionFactor", 1.0}});
    WriteExtensionRow(folder / "gltf2-volume.glb", "KHR_materials_volume", clear,
                      [](SphereRows& rows) {
                          const Json red = {0.9, 0.3, 0.15};
                          // attenuationColor is what remains of white light after
                          // attenuationDistance. Over a path of 1, a distance of 4.0 leaves about
                          // (0.97, 0.74, 0.62), the fourth root of red, and 0.5 leaves its square,
                          // about (0.81, 0.09, 0.02).
                          return std::vector<Json>{
                              nullptr,
                              {{"thicknessFactor", 1.0}, {"attenuationColor", red}, {"attenuationDistance", 4.0}},
                              {{"thicknessFactor", 1.0}, {"attenuationColor", red}, {"attenuationDistance", 0.5}},
                              {{"thicknessFactor", 1.0},
                               {"attenuationColor", red},
                               {"attenuationDistance", 0.5},
                               {"thicknessTexture", TextureRef(rows.Stripes())}}};
                      },
                      {"KHR_materials_transmission"});
}

} // namespace examples
