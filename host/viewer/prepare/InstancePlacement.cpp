/*
 * Rewrites vertex shader text so that instance attributes place the vertex, and builds the data
 * those attributes read. PlaceInstancesByTechnique finds the attributes to place, has
 * PlaceInstancesInVertexShader edit the shader, then adds the instance attributes to the
 * technique. InstanceStreams fills the matching arrays in the same order, rows first and batch id
 * last, so the two must be changed together. GrowByInstances widens a bounding box to cover the
 * placed copies.
 */
#include "InstancePlacement.h"

#include "ShaderText.h"
#include "TechniqueAttributes.h"

#include "gltf/LoadError.h"
#include "gltf/Transforms.h"

#include <algorithm>

namespace prepare {

namespace {

constexpr int kFloat = 5126, kVec4 = 35666;

bool IsPosition(const std::string& semantic)
{
    return semantic == "POSITION";
}

bool IsNormal(const std::string& semantic)
{
    return semantic == "NORMAL";
}

bool IsTangent(const std::string& semantic)
{
    return semantic == "TANGENT";
}

// One attribute turned into a global that the new main sets from the
// attribute, by `place` ("vx_place" or "vx_turn") on its xyz.
struct Placed {
    std::string attribute;
    std::string global;
    const char* place;
    std::string type;
};

// For a vec3 normal `n` the line reads "vx_placedNormal = vx_turn(n);". The global's name tells
// which w a vec4 gets.
std::string Assignment(const Placed& p)
{
    if (p.type == "vec4") {
        // A position's w is 1, a direction's 0; a tangent keeps its handedness.
        const std::string w = p.global == "vx_placedPosition" ? "1.0" : p.global == "vx_placedTangent"
                                                                           ? p.attribute + ".w"
                                                                           : "0.0";
        return "    " + p.global + " = vec4(" + p.place + "(" + p.attribute + ".xyz), " + w + ");\n";
    }
    return "    " + p.global + " = " + p.place + "(" + p.attribute + ");\n";
}

std::string PlacementFunctions()
{
    const std::string r0 = kInstanceRows[0], r1 = kInstanceRows[1], r2 = kInstanceRows[2];
    std::string out;
    for (const std::string& row : {r0, r1, r2})
        out += "attribute vec4 " + row + ";\n";
    out += std::string("attribute float ") + kInstanceBatch + ";\n";
    // Each row is dotted with (p, 1), so its fourth number is the translation: row (1, 0, 0, 5)
    // takes the point (2, 0, 0) to x = 2 + 5 = 7.
    out += "vec3 vx_place(vec3 p)\n{\n    vec4 h = vec4(p, 1.0);\n    return vec3(dot(" + r0 + ", h), dot(" + r1 +
           ", h), dot(" + r2 + ", h));\n}\n";
    // Uses the rows' xyz only, so a direction is not translated, and normalizes the result to take
    // out uniform scale.
    out += "vec3 vx_turn(vec3 n)\n{\n    return normalize(vec3(dot(" + r0 + ".xyz, n), dot(" + r1 + ".xyz, n), dot(" +
           r2 + ".xyz, n)));\n}\n";
    return out;
}

} // namespace

bool IsInstanceSemantic(const std::string& semantic)
{
    // A string shorter than the prefix, the empty one included, does not match.
    return semantic.compare(0, std::string(kInstanceSemanticPrefix).size(), kInstanceSemanticPrefix) == 0;
}

std::string PlaceInstancesInVertexShader(const std::string& text, const std::string& position,
                                         const std::string& normal, const std::string& tangent)
{
    // Position must stay first, as the loop below treats index 0 as the one that is required. The
    // type is left empty until MakeGlobal has found the declaration.
    std::vector<Placed> placed{{position, "vx_placedPosition", "vx_place", ""}};
    if (!normal.empty())
        placed.push_back({normal, "vx_placedNormal", "vx_turn", ""});
    if (!tangent.empty())
        placed.push_back({tangent, "vx_placedTangent", "vx_turn", ""});
    Renames renames;
    for (const Placed& p : placed)
        renames.emplace_back(p.attribute, p.global);
    // Renaming comes first, so the file's code reads the globals and the old names are free to be
    // declared again as the real attributes.
    std::string out = RenameIdentifiers(text, renames);
    std::string declarations, before;
    for (size_t i = 0; i < placed.size(); ++i) {
        Placed& p = placed[i];
        if (!MakeGlobal(out, "attribute", p.global, p.type)) {
            // Without a position there is nothing to place, and the empty result tells the caller
            // so.
            if (i == 0)
                return "";
            continue; // a normal or tangent the shader does not read
        }
        declarations += "attribute " + p.type + " " + p.attribute + ";\n";
        before += Assignment(p);
    }
    return WrapMain(out, "vx_instancedMain", declarations + PlacementFunctions(), before, "");
}

void PlaceInstancesByTechnique(gltf::Model& model, gltf::Technique& technique, std::set<std::string>& editedShaders,
                               const std::string& file)
{
    // Looked up before anything is changed, so a technique without a position is refused with
    // model and technique untouched.
    const std::string position = AttributeFor(technique, IsPosition);
    if (position.empty())
        throw gltf::LoadError(file, "technique " + gltf::Quote(technique.id) +
                                        " has no POSITION attribute for the instances to place");
    gltf::Shader& shader = *model.shaders.Find(model.programs.Find(technique.program)->vertexShader);
    // Techniques may share a vertex shader, and a second edit would apply the transform twice. The
    // technique still gets its attributes below, whether or not the shader was edited in this
    // call.
    if (!editedShaders.count(shader.id)) {
        const std::string placed = PlaceInstancesInVertexShader(shader.text, position, AttributeFor(technique, IsNormal),
                                                                AttributeFor(technique, IsTangent));
        if (placed.empty())
            throw gltf::LoadError(file, "the vertex shader of technique " + gltf::Quote(technique.id) +
                                            " declares no attribute " + position + " to place");
        shader.text = placed;
        editedShaders.insert(shader.id);
    }
    // The semantics run from "_VXINSTANCE0" to "_VXINSTANCE2", then "_VXINSTANCEBATCH"; the shared
    // prefix is what IsInstanceSemantic tests.
    for (int row = 0; row < 3; ++row)
        AddAttribute(technique, kInstanceRows[row], "vxInstance" + std::to_string(row),
                     kInstanceSemanticPrefix + std::to_string(row), kVec4);
    AddAttribute(technique, kInstanceBatch, "vxInstanceBatch", std::string(kInstanceSemanticPrefix) + "BATCH", kFloat);
}

AttributeArrays InstanceStreams(const std::vector<gltf::Matrix>& transforms, const std::vector<std::uint32_t>& batchIds)
{
    AttributeArrays out;
    const size_t n = transforms.size();
    GLTFUtils::VertexElementData row{};
    row.type = Ogre::VET_FLOAT4;
    for (int r = 0; r < 3; ++r) {
        VertexElementArray records(n, row);
        // The matrices are stored by column, so row 1 gathers elements 1, 5, 9 and 13, the last
        // being its translation.
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < 4; ++c)
                records[i].value.d[c] = transforms[i][c * 4 + r];
        out.append(records);
    }
    GLTFUtils::VertexElementData id{};
    id.type = Ogre::VET_FLOAT1;
    VertexElementArray ids(n, id);
    // A batch id list that is not empty needs at least as many entries as there are transforms.
    for (size_t i = 0; i < n; ++i)
        ids[i].value.d[0] = batchIds.empty() ? double(i) : double(batchIds[i]);
    out.append(ids);
    return out;
}

void GrowByInstances(Bounds& bounds, const std::array<double, 3>& lo, const std::array<double, 3>& hi,
                     const std::vector<gltf::Matrix>& transforms)
{
    for (const gltf::Matrix& m : transforms)
        for (int corner = 0; corner < 8; ++corner) {
            // The bits of `corner` pick the side on x, y and z: corner 5 (binary 101) is hi x, lo
            // y, hi z. All eight are needed, since a rotation can make any of them the outermost.
            const gltf::Vector3 p = gltf::TransformPoint(
                m, {corner & 1 ? hi[0] : lo[0], corner & 2 ? hi[1] : lo[1], corner & 4 ? hi[2] : lo[2]});
            for (size_t c = 0; c < 3; ++c) {
                bounds[0][c] = std::min(bounds[0][c], p[c]);
                bounds[1][c] = std::max(bounds[1][c], p[c]);
            }
        }
}

} // namespace prepare
