#include "LoadModel2.h"

#include "Document2.h"
#include "LoadModel.h"

#include <cmath>
#include <filesystem>
#include <vector>

namespace vexabench {

namespace {

using examples::Json;

constexpr int kColumns = 25; // as the 1.0 model: 25 x 10 quads, 500 triangles
constexpr int kRows = 10;

int AddPatch(examples::Document2& doc, int node)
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
    const Json primitive = {{"attributes", {{"POSITION", doc.AddFloats(positions, "VEC3")},
                                            {"NORMAL", doc.AddFloats(normals, "VEC3")}}},
                            {"indices", doc.AddIndices(indices, examples::kUnsignedShort)},
                            {"material", node % 10}};
    return doc.Push("meshes", {{"primitives", Json::array({primitive})}});
}

} // namespace

std::string WriteLoadModel2(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    examples::Document2 doc;
    for (int m = 0; m < 10; ++m)
        doc.Push("materials", {{"pbrMetallicRoughness", {{"baseColorFactor", {0.3 + 0.07 * m, 0.5, 0.8 - 0.05 * m, 1.0}},
                                                         {"metallicFactor", 0.1 * m}, {"roughnessFactor", 0.5}}}});
    Json nodes = Json::array();
    for (int n = 0; n < kLoadNodes; ++n) {
        const int mesh = AddPatch(doc, n);
        nodes.push_back(doc.Push("nodes", {{"mesh", mesh}, {"translation", {(n % 40) * 1.1, 0.0, (n / 40) * 0.45}}}));
    }
    doc.Push("scenes", {{"nodes", nodes}});
    doc.json["scene"] = 0;
    const std::filesystem::path gltf = std::filesystem::path(folder) / "load-model-2.gltf";
    examples::WriteFile((std::filesystem::path(folder) / "load-model-2.bin").string(), doc.Buffer());
    doc.WriteGltf(gltf.string(), "load-model-2.bin");
    return gltf.string();
}

} // namespace vexabench
