#include "LoadModel.h"

#include "Document.h"

#include <cmath>
#include <filesystem>
#include <vector>

namespace vexabench {

namespace {

using examples::Json;

constexpr int kColumns = 25; // cells of one patch: 25 x 10 quads, 500 triangles
constexpr int kRows = 10;
constexpr int kTriangles = 4;

// A wavy patch, different for every node, so that no two meshes are alike.
void AddPatch(examples::Document& doc, int node)
{
    std::vector<float> positions;
    std::vector<float> normals;
    for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c <= kColumns; ++c) {
            const float x = c * 0.04f, z = r * 0.04f;
            const float phase = 0.37f * node;
            positions.insert(positions.end(), {x, 0.05f * std::sin(7 * x + phase) * std::cos(5 * z), z});
            normals.insert(normals.end(), {0.0f, 1.0f, 0.0f});
        }
    std::vector<std::uint32_t> indices;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const std::uint32_t a = r * (kColumns + 1) + c, b = a + 1, d = a + kColumns + 1, e = d + 1;
            indices.insert(indices.end(), {a, d, b, b, d, e});
        }
    const std::string id = "patch" + std::to_string(node);
    doc.AddFloats(id + "Positions", positions, "VEC3");
    doc.AddFloats(id + "Normals", normals, "VEC3");
    doc.AddIndices(id + "Indices", indices, examples::kUnsignedShort);
    doc.json["meshes"][id] = {
        {"primitives",
         {{{"attributes", {{"POSITION", id + "Positions"}, {"NORMAL", id + "Normals"}}},
           {"indices", id + "Indices"},
           {"material", "material" + std::to_string(node % 10)},
           {"mode", kTriangles}}}}};
}

} // namespace

std::string WriteLoadModel(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    examples::Document doc(false);
    doc.json["asset"] = {{"version", "1.0"}};
    for (int m = 0; m < 10; ++m)
        doc.json["materials"]["material" + std::to_string(m)] = {
            {"values", {{"diffuse", {0.3 + 0.07 * m, 0.5, 0.8 - 0.05 * m, 1.0}}}}};
    std::vector<std::string> nodes;
    for (int n = 0; n < kLoadNodes; ++n) {
        AddPatch(doc, n);
        const std::string id = "node" + std::to_string(n);
        doc.json["nodes"][id] = {{"meshes", {"patch" + std::to_string(n)}},
                                 {"translation", {(n % 40) * 1.1, 0.0, (n / 40) * 0.45}}};
        nodes.push_back(id);
    }
    doc.json["scenes"]["default"] = {{"nodes", nodes}};
    doc.json["scene"] = "default";
    const std::filesystem::path gltf = std::filesystem::path(folder) / "load-model.gltf";
    examples::WriteFile((std::filesystem::path(folder) / "load-model.bin").string(), doc.Buffer());
    doc.WriteGltf(gltf.string(), "load-model.bin");
    return gltf.string();
}

} // namespace vexabench
