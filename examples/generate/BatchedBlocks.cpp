/*
 * Merges boxes into one glTF primitive and wraps it with per-box data as a b3dm tile. A block's
 * position in the input vector is its batch id, so the vertex ids, the names and the heights all
 * have to follow that same order. BlocksB3dm joins the two halves: it builds the batch table and
 * the glb from one vector and adds the feature table that tells how many ids there are and where
 * the model stands.
 */
#include "BatchedBlocks.h"

#include "Document.h"
#include "Shapes.h"
#include "TileShaders.h"
#include "LitTechnique.h"

namespace examples {

Bytes BlocksGlb(const std::vector<Block>& blocks)
{
    Document doc(true);
    const Geometry box = Box();
    std::vector<float> positions, normals, colours, batchIds;
    std::vector<std::uint32_t> indices;
    for (size_t b = 0; b < blocks.size(); ++b) {
        const Block& k = blocks[b];
        // Taken before this box's vertices are appended: it counts those of the earlier boxes, and
        // is added to the shape's own indices below so that they point at this box's copy.
        const std::uint32_t base = static_cast<std::uint32_t>(positions.size() / 3);
        for (size_t v = 0; v < box.positions.size() / 3; ++v) {
            // Adding 0.5 before scaling puts the foot of the box on the ground: at height 20, a
            // shape y of -0.5 becomes 0 and 0.5 becomes 20.
            positions.insert(positions.end(), {k.x + box.positions[v * 3] * k.width,
                                               (box.positions[v * 3 + 1] + 0.5f) * k.height,
                                               k.z + box.positions[v * 3 + 2] * k.depth});
            normals.insert(normals.end(), {box.normals[v * 3], box.normals[v * 3 + 1], box.normals[v * 3 + 2]});
            colours.insert(colours.end(), k.colour.begin(), k.colour.end());
            batchIds.push_back(float(b));
        }
        for (std::uint32_t i : box.indices)
            indices.push_back(base + i);
    }
    doc.AddFloats("positions", positions, "VEC3");
    doc.AddFloats("normals", normals, "VEC3");
    doc.AddFloats("colours", colours, "VEC3");
    doc.AddFloats("batchIds", batchIds, "SCALAR");
    // AddIndices keeps two bytes of each index here, so all blocks together may have at most 65536
    // vertices; a tile of 257 boxes can afford 255 for each.
    doc.AddIndices("indices", indices, kUnsignedShort);
    doc.json["extensionsUsed"] = {"KHR_binary_glTF"};
    doc.AddShader("buildingVS", kVertexShader, kBuildingVertex, "");
    doc.AddShader("buildingFS", kFragmentShader, kBuildingFragment, "");
    doc.json["programs"]["building"] = {{"attributes", {"a_position", "a_normal", "a_color", "a_batchId"}},
                                        {"vertexShader", "buildingVS"}, {"fragmentShader", "buildingFS"}};
    Json parameters = LitParameters();
    parameters["color"] = Param(kVec3, "COLOR_0");
    parameters["batchId"] = Param(kFloatType, "_BATCHID");
    doc.json["techniques"]["building"] = {
        {"program", "building"},
        {"parameters", parameters},
        {"attributes", {{"a_position", "position"}, {"a_normal", "normal"}, {"a_color", "color"}, {"a_batchId", "batchId"}}},
        {"uniforms", LitUniforms()},
        {"states", {{"enable", {kDepthTest, kCullFace}}}}};
    doc.json["materials"]["building"] = {{"technique", "building"}};
    doc.json["meshes"]["blocks"] = {
        {"primitives", {{{"attributes", {{"POSITION", "positions"}, {"NORMAL", "normals"}, {"COLOR_0", "colours"},
                                         {"_BATCHID", "batchIds"}}},
                         {"indices", "indices"}, {"material", "building"}, {"mode", kTriangles}}}}};
    doc.json["nodes"]["blocks"] = {{"meshes", {"blocks"}}};
    doc.json["scenes"]["default"] = {{"nodes", {"blocks"}}};
    doc.json["scene"] = "default";
    return doc.GlbBytes();
}

Table BlocksBatchTable(const std::vector<Block>& blocks)
{
    Table batch;
    std::vector<float> heights;
    for (const Block& b : blocks) {
        batch.json["name"].push_back(b.name);
        heights.push_back(b.height);
    }
    batch.AddBinary("height", heights.data(), heights.size() * 4, 4, {{"componentType", "FLOAT"}, {"type", "SCALAR"}});
    return batch;
}

Bytes BlocksB3dm(const std::vector<Block>& blocks, const std::array<float, 3>& rtc)
{
    Table features;
    // Ids in the glb run from 0 to this count less one.
    features.json["BATCH_LENGTH"] = blocks.size();
    features.json["RTC_CENTER"] = {rtc[0], rtc[1], rtc[2]};
    return B3dm(features, BlocksBatchTable(blocks), BlocksGlb(blocks));
}

} // namespace examples
