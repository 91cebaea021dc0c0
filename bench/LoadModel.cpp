/*
 * Generates the glTF 1.0 loading model. MakeLoadPatch computes one patch's geometry, AddPatch puts
 * it into the document as a mesh, and WriteLoadModel adds materials, nodes and the scene before
 * writing buffer and JSON. Objects refer to each other by string ids, so the ids built in
 * different places must match.
 */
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
// The glTF primitive mode for a plain triangle list.
constexpr int kTriangles = 4;

void AddPatch(examples::Document& doc, int node)
{
    const LoadPatch patch = MakeLoadPatch(node);
    const std::string id = "patch" + std::to_string(node);
    doc.AddFloats(id + "Positions", patch.positions, "VEC3");
    doc.AddFloats(id + "Normals", patch.normals, "VEC3");
    // A patch has 26 x 11 = 286 vertices, so its indices fit in 16 bits.
    doc.AddIndices(id + "Indices", patch.indices, examples::kUnsignedShort);
    doc.json["meshes"][id] = {
        {"primitives",
         {{{"attributes", {{"POSITION", id + "Positions"}, {"NORMAL", id + "Normals"}}},
           {"indices", id + "Indices"},
           {"material", "material" + std::to_string(node % 10)},
           {"mode", kTriangles}}}}};
}

} // namespace

LoadPatch MakeLoadPatch(int node)
{
    LoadPatch patch;
    // Shifts the sine wave per node, which is what makes the heights differ.
    const float phase = 0.37f * node;
    for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c <= kColumns; ++c) {
            const float x = c * 0.04f, z = r * 0.04f;
            patch.positions.insert(patch.positions.end(), {x, 0.05f * std::sin(7 * x + phase) * std::cos(5 * z), z});
            patch.normals.insert(patch.normals.end(), {0.0f, 1.0f, 0.0f});
        }
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // A row holds 26 vertices: r = 1, c = 2 gives a = 28, b = 29, d = 54, e = 55. Both
            // triangles wind counter-clockwise seen from above, matching the upward normals.
            const std::uint32_t a = r * (kColumns + 1) + c, b = a + 1, d = a + kColumns + 1, e = d + 1;
            patch.indices.insert(patch.indices.end(), {a, d, b, b, d, e});
        }
    return patch;
}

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
        // Lays the nodes out 40 to a row: node 41 lands at (1.1, 0, 0.45). A patch measures 1.0 by
        // 0.4, so neighbours don't touch.
        doc.json["nodes"][id] = {{"meshes", {"patch" + std::to_string(n)}},
                                 {"translation", {(n % 40) * 1.1, 0.0, (n / 40) * 0.45}}};
        nodes.push_back(id);
    }
    doc.json["scenes"]["default"] = {{"nodes", nodes}};
    doc.json["scene"] = "default";
    const std::filesystem::path gltf = std::filesystem::path(folder) / "load-model.gltf";
    // Written only after all patches have been added; the .gltf is given the buffer's bare file
    // name, so the two must stay in one folder.
    examples::WriteFile((std::filesystem::path(folder) / "load-model.bin").string(), doc.Buffer());
    doc.WriteGltf(gltf.string(), "load-model.bin");
    return gltf.string();
}

} // namespace vexabench
