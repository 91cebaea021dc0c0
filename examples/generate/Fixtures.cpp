/*
 * Builds four small glTF 1.0 scenes in memory and writes each as a .gltf file that exercises one
 * area: a light bound to a node, the uniform semantics, skinning, and node animation.
 * WriteFixtures is the entry point; each writer fills its own Document, so no state passes from
 * one scene to the next. The helpers add shared pieces such as a technique, a box mesh, a camera
 * or a scene. Pieces refer to one another by string id inside the JSON, so they can be added in
 * any order before WriteGltf, but a mistyped id still compiles.
 */
#include "Fixtures.h"

#include "Document.h"
#include "FixtureShaders.h"
#include "Shapes.h"

#include <cmath>

namespace examples {

namespace {

// WebGL enum values, which glTF 1.0 stores as plain numbers for shader types, parameter types,
// render states and primitive modes.
constexpr int kVertexShader = 35633, kFragmentShader = 35632;
constexpr int kVec3 = 35665, kVec4 = 35666, kMat3 = 35675, kMat4 = 35676;
constexpr int kDepthTest = 2929, kCullFace = 2884;
constexpr int kTriangles = 4, kTriangleStrip = 5;

// A parameter with a semantic gets its value from an accessor or from the viewer's matrices; one
// without, such as "diffuse", takes it from the material's "values".
Json Semantic(int type, const char* semantic)
{
    return {{"type", type}, {"semantic", semantic}};
}

// Gives x, y, z, w order, as glTF stores rotations. The axis must have unit length, or the result
// is not a unit quaternion.
Json Quaternion(double ax, double ay, double az, double degrees)
{
    // Halves the angle and turns it into radians in one step: 90 degrees gives pi/4, so a turn
    // about Z becomes {0, 0, 0.707, 0.707}.
    const double half = degrees * M_PI / 360.0;
    return {ax * std::sin(half), ay * std::sin(half), az * std::sin(half), std::cos(half)};
}

// Links GLSL names to values in two steps: "attributes" and "uniforms" map a shader name to a
// parameter name, and "parameters" says what that one holds. For example u_diffuse leads to
// "diffuse", a vec4 set by the material. Both maps may name only keys of "parameters", and their
// own keys must match the shader text exactly. The shader and program ids derive from "id", so it
// must be unique within the document.
void AddTechnique(Document& doc, const std::string& id, const char* vertex, const char* fragment, Json parameters,
                  Json attributes, Json uniforms, Json enable)
{
    doc.AddShader(id + "VS", kVertexShader, vertex, TextUri(vertex));
    doc.AddShader(id + "FS", kFragmentShader, fragment, TextUri(fragment));
    // The program lists the GLSL attribute names, which are the keys of the map (a_position,
    // a_normal), not the parameter names they lead to.
    std::vector<std::string> names;
    for (auto it = attributes.begin(); it != attributes.end(); ++it)
        names.push_back(it.key());
    doc.json["programs"][id + "Program"] = {{"attributes", names}, {"vertexShader", id + "VS"}, {"fragmentShader", id + "FS"}};
    doc.json["techniques"][id] = {{"program", id + "Program"}, {"parameters", parameters}, {"attributes", attributes},
                                  {"uniforms", uniforms}, {"states", {{"enable", enable}}}};
}

// The mesh and accessor ids are fixed, so a document has one box mesh, and nodes that want a box
// share it. "material" is an id that the caller must define under "materials".
void AddBox(Document& doc, const std::string& material)
{
    const Geometry box = Box();
    doc.AddFloats("boxPositions", box.positions, "VEC3");
    doc.AddFloats("boxNormals", box.normals, "VEC3");
    doc.AddIndices("boxIndices", box.indices, kUnsignedShort);
    doc.json["meshes"]["box"] = {
        {"primitives", {{{"attributes", {{"POSITION", "boxPositions"}, {"NORMAL", "boxNormals"}}},
                         {"indices", "boxIndices"}, {"material", material}, {"mode", kTriangles}}}}};
}

// Only nodes reachable from "roots" belong to the scene; a child such as "sun" comes in through
// its parent and is not listed itself.
void AddScene(Document& doc, const std::vector<std::string>& roots)
{
    doc.json["scenes"]["default"] = {{"nodes", roots}};
    doc.json["scene"] = "default";
}

// A camera on +Z looking at the origin region, for pictures that must not
// reframe as the scene moves.
void AddFrontCamera(Document& doc, double height, double distance)
{
    doc.json["cameras"]["front"] = {{"type", "perspective"},
                                    {"perspective", {{"yfov", 0.8}, {"znear", 0.1}, {"zfar", 100.0}}}};
    // The node has no rotation, so the camera looks along -Z. Callers must list "viewpoint" among
    // the scene's roots. With a yfov of 0.8 radians and a distance of 5, the view reaches about 5
    // * tan(0.4) = 2.1 units above and below "height".
    doc.json["nodes"]["viewpoint"] = {{"camera", "front"}, {"translation", {0.0, height, distance}}};
}

// A white box lit by a light whose node turns its +Z towards +X: the +X face
// is bright, the +Z face dark. The light's node hangs under a group that
// does the turning, so its world transform is what counts.
void WriteNodeLight(const std::filesystem::path& path)
{
    Document doc(false);
    AddTechnique(doc, "light", kNodeLightVertex, kNodeLightFragment,
                 {{"position", Semantic(kVec3, "POSITION")},
                  {"normal", Semantic(kVec3, "NORMAL")},
                  {"modelViewMatrix", Semantic(kMat4, "MODELVIEW")},
                  {"projectionMatrix", Semantic(kMat4, "PROJECTION")},
                  {"normalMatrix", Semantic(kMat3, "MODELVIEWINVERSETRANSPOSE")},
                  {"lightTransform", {{"type", kMat4}, {"semantic", "MODELVIEW"}, {"node", "sun"}}},
                  {"diffuse", {{"type", kVec4}}}},
                 {{"a_position", "position"}, {"a_normal", "normal"}},
                 {{"u_modelViewMatrix", "modelViewMatrix"}, {"u_projectionMatrix", "projectionMatrix"},
                  {"u_normalMatrix", "normalMatrix"}, {"u_lightTransform", "lightTransform"}, {"u_diffuse", "diffuse"}},
                 {kDepthTest, kCullFace});
    // The shader keeps 0.1 of the colour as ambient, so a face turned 90 degrees from the light
    // shows 0.9 * 0.1 = 0.09 and one facing it shows 0.9.
    doc.json["materials"]["white"] = {{"technique", "light"}, {"values", {{"diffuse", {0.9, 0.9, 0.9, 1.0}}}}};
    AddBox(doc, "white");
    doc.json["nodes"]["box"] = {{"meshes", {"box"}}};
    // The shader uses only the upper 3x3 of the light's matrix, so this offset does not change the
    // shading.
    doc.json["nodes"]["sun"] = {{"translation", {0.0, 0.0, 4.0}}};
    // Turning 90 degrees about Y takes +Z to +X, and "sun" inherits that from its parent. A viewer
    // that used only the node's local matrix would light the +Z face.
    doc.json["nodes"]["lights"] = {{"children", {"sun"}}, {"rotation", Quaternion(0, 1, 0, 90)}};
    AddScene(doc, {"box", "lights"});
    doc.WriteGltf(path.string(), "");
}

// Two boxes showing one mesh under a transformed group, drawn with a
// technique that uses every uniform semantic and checks each against the
// others: both boxes are green when every value is right.
void WriteEverySemantic(const std::filesystem::path& path)
{
    Document doc(false);
    // The semantics whose values are mat4 and which need nothing but a type; the mat3, vec4 and
    // node-bound ones follow separately. Each name with "u_" in front must be a uniform of
    // kSemanticsVertex.
    const std::pair<const char*, const char*> semantics[] = {
        {"local", "LOCAL"},
        {"model", "MODEL"},
        {"view", "VIEW"},
        {"projection", "PROJECTION"},
        {"modelView", "MODELVIEW"},
        {"modelViewProjection", "MODELVIEWPROJECTION"},
        {"modelInverse", "MODELINVERSE"},
        {"viewInverse", "VIEWINVERSE"},
        {"projectionInverse", "PROJECTIONINVERSE"},
        {"modelViewInverse", "MODELVIEWINVERSE"},
        {"modelViewProjectionInverse", "MODELVIEWPROJECTIONINVERSE"},
    };
    Json parameters = {{"position", Semantic(kVec3, "POSITION")}, {"normal", Semantic(kVec3, "NORMAL")}};
    Json uniforms = Json::object();
    for (const auto& [name, semantic] : semantics) {
        parameters[name] = Semantic(kMat4, semantic);
        uniforms[std::string("u_") + name] = name;
    }
    parameters["modelInverseTranspose"] = Semantic(kMat3, "MODELINVERSETRANSPOSE");
    parameters["modelViewInverseTranspose"] = Semantic(kMat3, "MODELVIEWINVERSETRANSPOSE");
    parameters["viewport"] = Semantic(kVec4, "VIEWPORT");
    // Bound to "group", so the shader can test parentModel * local == model. That holds only while
    // both boxes are direct children of "group"; a node with a transform in between would turn
    // them red.
    parameters["parentModel"] = {{"type", kMat4}, {"semantic", "MODEL"}, {"node", "group"}};
    for (const char* name : {"modelInverseTranspose", "modelViewInverseTranspose", "viewport", "parentModel"})
        uniforms[std::string("u_") + name] = name;
    AddTechnique(doc, "semantics", kSemanticsVertex, kSemanticsFragment, parameters,
                 {{"a_position", "position"}, {"a_normal", "normal"}}, uniforms, {kDepthTest, kCullFace});
    // No "values" are needed, since every uniform of this technique has a semantic.
    doc.json["materials"]["checked"] = {{"technique", "semantics"}};
    AddBox(doc, "checked");
    // The uneven scale makes the inverse transpose differ from the model matrix by more than a
    // constant factor, so mixing up the two shows as red.
    doc.json["nodes"]["left"] = {{"meshes", {"box"}},
                                 {"translation", {-0.9, 0.0, 0.0}},
                                 {"rotation", Quaternion(0, 0, 1, 25)},
                                 {"scale", {0.8, 1.2, 0.8}}};
    doc.json["nodes"]["right"] = {{"meshes", {"box"}}, {"translation", {0.9, 0.2, 0.0}}, {"rotation", Quaternion(1, 0, 0, -30)}};
    doc.json["nodes"]["group"] = {{"children", {"left", "right"}},
                                  {"translation", {0.5, -0.25, 0.3}},
                                  {"rotation", Quaternion(0, 1, 0, 20)},
                                  {"scale", {1.5, 1.5, 1.5}}};
    AddScene(doc, {"group"});
    doc.WriteGltf(path.string(), "");
}

// A strip two units tall in five rows of vertices, the lower half on the
// joint "hip", the upper half on "knee" one unit up; the animation turns
// the knee 90 degrees about Z in one second, which bends the tip to -X.
void WriteSkinnedStrip(const std::filesystem::path& path)
{
    Document doc(false);
    std::vector<float> positions, joints, weights;
    // Five rows of two vertices, left then right, at y = 0, 0.5, 1, 1.5 and 2. This order is what
    // the triangle strip needs, as the mesh has no indices.
    for (int row = 0; row <= 4; ++row) {
        const float y = 0.5f * float(row);
        // The knee's weight by row is 0, 0, 0.5, 1, 1, and the hip takes the rest, so each
        // vertex's weights sum to 1. The middle row lies on the knee and blends both joints
        // evenly.
        const float knee = row < 2 ? 0.0f : row == 2 ? 0.5f : 1.0f;
        for (const float x : {-0.2f, 0.2f}) {
            positions.insert(positions.end(), {x, y, 0.0f});
            // Indices into "jointNames": 0 is the hip, 1 the knee. The last two slots have zero
            // weight but must still be valid indices, because the shader reads all four.
            joints.insert(joints.end(), {0, 1, 0, 0});
            weights.insert(weights.end(), {1 - knee, knee, 0, 0});
        }
    }
    doc.AddFloats("stripPositions", positions, "VEC3");
    doc.AddFloats("stripJoints", joints, "VEC4");
    doc.AddFloats("stripWeights", weights, "VEC4");
    doc.json["meshes"]["strip"] = {
        {"primitives", {{{"attributes", {{"POSITION", "stripPositions"}, {"JOINT", "stripJoints"}, {"WEIGHT", "stripWeights"}}},
                         {"material", "orange"}, {"mode", kTriangleStrip}}}}};
    // The count of 2 must agree with the array size of u_jointMatrix in the shader and with the
    // number of joints in the skin. Culling stays off, so the flat strip shows from both sides.
    AddTechnique(doc, "skinned", kSkinnedVertex, kFlatFragment,
                 {{"position", Semantic(kVec3, "POSITION")},
                  {"joint", Semantic(kVec4, "JOINT")},
                  {"weight", Semantic(kVec4, "WEIGHT")},
                  {"modelViewMatrix", Semantic(kMat4, "MODELVIEW")},
                  {"projectionMatrix", Semantic(kMat4, "PROJECTION")},
                  {"jointMatrix", {{"type", kMat4}, {"semantic", "JOINTMATRIX"}, {"count", 2}}},
                  {"diffuse", {{"type", kVec4}}}},
                 {{"a_position", "position"}, {"a_joint", "joint"}, {"a_weight", "weight"}},
                 {{"u_modelViewMatrix", "modelViewMatrix"}, {"u_projectionMatrix", "projectionMatrix"},
                  {"u_jointMatrix", "jointMatrix"}, {"u_diffuse", "diffuse"}},
                 {kDepthTest});
    doc.json["materials"]["orange"] = {{"technique", "skinned"}, {"values", {{"diffuse", {0.95, 0.55, 0.1, 1.0}}}}};
    // Inverse bind matrices: the hip at the origin, the knee one unit up.
    const std::vector<float> inverseBind = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,
                                            1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1};
    doc.AddFloats("inverseBind", inverseBind, "MAT4");
    doc.json["skins"]["legs"] = {{"bindShapeMatrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
                                 {"inverseBindMatrices", "inverseBind"},
                                 {"jointNames", {"hip", "knee"}}};
    // Skins in glTF 1.0 find their joints by "jointName", while "children", "skeletons" and
    // animation targets use the node id. The two names differ here, so they cannot be swapped.
    doc.json["nodes"]["hipNode"] = {{"jointName", "hip"}, {"children", {"kneeNode"}}};
    doc.json["nodes"]["kneeNode"] = {{"jointName", "knee"}, {"translation", {0.0, 1.0, 0.0}}};
    doc.json["nodes"]["strip"] = {{"meshes", {"strip"}}, {"skin", "legs"}, {"skeletons", {"hipNode"}}};
    doc.AddFloats("bendTimes", {0.0f, 1.0f}, "SCALAR");
    const Json bent = Quaternion(0, 0, 1, 90);
    // Two keys of four floats, one per entry of "bendTimes": no rotation, then the bent knee.
    doc.AddFloats("bendRotations", {0, 0, 0, 1, float(bent[0]), float(bent[1]), float(bent[2]), float(bent[3])}, "VEC4");
    doc.json["animations"]["bend"] = {
        {"parameters", {{"TIME", "bendTimes"}, {"rotation", "bendRotations"}}},
        {"samplers", {{"bendSampler", {{"input", "TIME"}, {"output", "rotation"}, {"interpolation", "LINEAR"}}}}},
        {"channels", {{{"sampler", "bendSampler"}, {"target", {{"id", "kneeNode"}, {"path", "rotation"}}}}}}};
    AddFrontCamera(doc, 1.0, 5.0);
    AddScene(doc, {"hipNode", "strip", "viewpoint"});
    doc.WriteGltf(path.string(), "");
}

// A box that the animation moves from x = -1 to x = 1 over two seconds
// (LINEAR), turns 45 degrees about Y at one second (STEP) and shrinks to 0.6
// (LINEAR), beside a box that stays.
void WriteAnimatedNode(const std::filesystem::path& path)
{
    Document doc(false);
    AddTechnique(doc, "flat", kNodeLightVertex, kNodeLightFragment,
                 {{"position", Semantic(kVec3, "POSITION")},
                  {"normal", Semantic(kVec3, "NORMAL")},
                  {"modelViewMatrix", Semantic(kMat4, "MODELVIEW")},
                  {"projectionMatrix", Semantic(kMat4, "PROJECTION")},
                  {"normalMatrix", Semantic(kMat3, "MODELVIEWINVERSETRANSPOSE")},
                  {"lightTransform", {{"type", kMat4}, {"semantic", "MODELVIEW"}, {"node", "viewpoint"}}},
                  {"diffuse", {{"type", kVec4}}}},
                 {{"a_position", "position"}, {"a_normal", "normal"}},
                 {{"u_modelViewMatrix", "modelViewMatrix"}, {"u_projectionMatrix", "projectionMatrix"},
                  {"u_normalMatrix", "normalMatrix"}, {"u_lightTransform", "lightTransform"}, {"u_diffuse", "diffuse"}},
                 {kDepthTest, kCullFace});
    doc.json["materials"]["blue"] = {{"technique", "flat"}, {"values", {{"diffuse", {0.25, 0.5, 0.95, 1.0}}}}};
    AddBox(doc, "blue");
    // The starting translation equals the first key of "moveTranslations", so the box stands in
    // the same place whether or not the animation runs.
    doc.json["nodes"]["mover"] = {{"meshes", {"box"}}, {"translation", {-1.0, 0.0, 0.0}}};
    doc.json["nodes"]["post"] = {{"meshes", {"box"}}, {"translation", {0.0, -1.2, 0.0}}, {"scale", {3.0, 0.2, 0.5}}};
    doc.AddFloats("moveTimes", {0.0f, 2.0f}, "SCALAR");
    doc.AddFloats("moveTranslations", {-1, 0, 0, 1, 0, 0}, "VEC3");
    doc.AddFloats("moveScales", {1, 1, 1, 0.6f, 0.6f, 0.6f}, "VEC3");
    doc.AddFloats("turnTimes", {0.0f, 1.0f}, "SCALAR");
    const Json turned = Quaternion(0, 1, 0, 45);
    doc.AddFloats("turnRotations", {0, 0, 0, 1, float(turned[0]), float(turned[1]), float(turned[2]), float(turned[3])},
                  "VEC4");
    // Both samplers read the same "TIME", so slide and shrink stay in step: at one second x is 0
    // and the scale 0.8. "shrink" names no interpolation and so relies on the format's default,
    // LINEAR.
    doc.json["animations"]["move"] = {
        {"parameters", {{"TIME", "moveTimes"}, {"translation", "moveTranslations"}, {"scale", "moveScales"}}},
        {"samplers", {{"slide", {{"input", "TIME"}, {"output", "translation"}, {"interpolation", "LINEAR"}}},
                      {"shrink", {{"input", "TIME"}, {"output", "scale"}}}}},
        {"channels", {{{"sampler", "slide"}, {"target", {{"id", "mover"}, {"path", "translation"}}}},
                      {{"sampler", "shrink"}, {"target", {{"id", "mover"}, {"path", "scale"}}}}}}};
    // A separate animation with its own "TIME", since its keys lie at 0 and 1 seconds instead of 0
    // and 2. With STEP the box keeps its first rotation until one second, then jumps to 45
    // degrees.
    doc.json["animations"]["turn"] = {
        {"parameters", {{"TIME", "turnTimes"}, {"rotation", "turnRotations"}}},
        {"samplers", {{"step", {{"input", "TIME"}, {"output", "rotation"}, {"interpolation", "STEP"}}}}},
        {"channels", {{{"sampler", "step"}, {"target", {{"id", "mover"}, {"path", "rotation"}}}}}}};
    AddFrontCamera(doc, 0.0, 6.0);
    AddScene(doc, {"mover", "post", "viewpoint"});
    doc.WriteGltf(path.string(), "");
}

} // namespace

void WriteFixtures(const std::filesystem::path& folder)
{
    // Makes missing parent folders too and accepts a folder that already exists; on failure it
    // throws, and no fixture is written.
    std::filesystem::create_directories(folder);
    WriteNodeLight(folder / "node-light.gltf");
    WriteEverySemantic(folder / "every-semantic.gltf");
    WriteSkinnedStrip(folder / "skinned-strip.gltf");
    WriteAnimatedNode(folder / "animated-node.gltf");
}

} // namespace examples
