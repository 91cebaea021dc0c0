/*
 * Writes the same patches as the 1.0 model in glTF 2.0 form. Here objects refer to each other by
 * array index, so each is pushed before whatever uses the index Push returns.
 */
#include "LoadModel2.h"

#include "Document2.h"
#include "LoadModel.h"

#include <filesystem>
#include <vector>

namespace vexabench {

namespace {

using examples::Json;

int AddPatch(examples::Document2& doc, int node)
{
    const LoadPatch patch = MakeLoadPatch(node); // the 1.0 model's patches
    const Json primitive = {{"attributes", {{"POSITION", doc.AddFloats(patch.positions, "VEC3")},
                                            {"NORMAL", doc.AddFloats(patch.normals, "VEC3")}}},
                            {"indices", doc.AddIndices(patch.indices, examples::kUnsignedShort)},
                            {"material", node % 10}};
    // The array is requested explicitly because glTF needs a list here even for a single
    // primitive.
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
        // The mesh comes first, since its index goes into the node; the translation repeats the
        // 1.0 model's grid.
        const int mesh = AddPatch(doc, n);
        nodes.push_back(doc.Push("nodes", {{"mesh", mesh}, {"translation", {(n % 40) * 1.1, 0.0, (n / 40) * 0.45}}}));
    }
    doc.Push("scenes", {{"nodes", nodes}});
    // Index of the one scene pushed above.
    doc.json["scene"] = 0;
    const std::filesystem::path gltf = std::filesystem::path(folder) / "load-model-2.gltf";
    examples::WriteFile((std::filesystem::path(folder) / "load-model-2.bin").string(), doc.Buffer());
    doc.WriteGltf(gltf.string(), "load-model-2.bin");
    return gltf.string();
}

} // namespace vexabench
