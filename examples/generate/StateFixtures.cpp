/*
 * Writes three small glTF scenes whose pixels can be worked out by hand: the wrap and mirror
 * picture in glTF 1.0 and again in 2.0, and a blending picture in 1.0. The layout tables and the 4
 * x 4 image are shared, so a change to them alters both forms of the wrap picture. The 1.0 writers
 * link objects by string ids of their own choosing. The 2.0 writer links by the index that Push
 * returns, so there an object has to be pushed before whatever refers to it.
 */
#include "StateFixtures.h"

#include "Document.h"
#include "Document2.h"
#include "Png.h"

namespace examples {

namespace {

constexpr int kTriangles = 4;
// GL's own enum numbers, which glTF 1.0 stores as they are for parameter types, states and sampler
// modes.
constexpr int kFloatVec4 = 35666, kMat4 = 35676, kSampler2D = 35678, kVec2 = 35664, kVec3 = 35665;
constexpr int kBlend = 3042, kCullFace = 2884, kDepthTest = 2929;
constexpr int kRepeat = 10497, kClampToEdge = 33071, kMirroredRepeat = 33648, kNearest = 9728;

// The attribute and uniform names must match the maps in the technique; nothing else ties the
// shader text to it.
constexpr const char* kPositionVertex = R"(precision highp float;
attribute vec3 a_position;
uniform mat4 u_modelView;
uniform mat4 u_projection;
void main()
{
    gl_Position = u_projection * u_modelView * vec4(a_position, 1.0);
}
)";

constexpr const char* kColourFragment = R"(precision highp float;
uniform vec4 u_colour;
void main()
{
    gl_FragColor = u_colour;
}
)";

constexpr const char* kTexelVertex = R"(precision highp float;
attribute vec3 a_position;
attribute vec2 a_texcoord;
uniform mat4 u_modelView;
uniform mat4 u_projection;
varying vec2 v_texcoord;
void main()
{
    v_texcoord = a_texcoord;
    gl_Position = u_projection * u_modelView * vec4(a_position, 1.0);
}
)";

constexpr const char* kTexelFragment = R"(precision highp float;
uniform sampler2D u_image;
varying vec2 v_texcoord;
void main()
{
    gl_FragColor = texture2D(u_image, v_texcoord);
}
)";

// Both techniques start from these two. Their semantics leave the values to the renderer, so no
// material supplies them.
Json MatrixParameters()
{
    return {{"modelView", {{"type", kMat4}, {"semantic", "MODELVIEW"}}},
            {"projection", {{"type", kMat4}, {"semantic", "PROJECTION"}}}};
}

// A technique drawing its material's `colour` unlit, with `states`.
void AddColourTechnique(Document& doc, const std::string& id, Json states)
{
    // The id prefixes the shader names, so two calls with different ids stay apart, as in the
    // blending scene. A repeated id would replace the earlier program and technique.
    doc.AddShader(id + "VS", 35633, kPositionVertex, TextUri(kPositionVertex));
    doc.AddShader(id + "FS", 35632, kColourFragment, TextUri(kColourFragment));
    doc.json["programs"][id] = {{"attributes", {"a_position"}}, {"vertexShader", id + "VS"}, {"fragmentShader", id + "FS"}};
    Json parameters = MatrixParameters();
    parameters["position"] = {{"type", kVec3}, {"semantic", "POSITION"}};
    // Without a semantic, the value comes from the material's `values` under this same key.
    parameters["colour"] = {{"type", kFloatVec4}};
    doc.json["techniques"][id] = {
        {"program", id},
        {"parameters", parameters},
        {"attributes", {{"a_position", "position"}}},
        {"uniforms", {{"u_modelView", "modelView"}, {"u_projection", "projection"}, {"u_colour", "colour"}}},
        {"states", std::move(states)}};
}

// A technique drawing its material's `image` texel by texel, unlit.
void AddTexelTechnique(Document& doc, const std::string& id)
{
    doc.AddShader(id + "VS", 35633, kTexelVertex, TextUri(kTexelVertex));
    doc.AddShader(id + "FS", 35632, kTexelFragment, TextUri(kTexelFragment));
    doc.json["programs"][id] = {
        {"attributes", {"a_position", "a_texcoord"}}, {"vertexShader", id + "VS"}, {"fragmentShader", id + "FS"}};
    Json parameters = MatrixParameters();
    parameters["position"] = {{"type", kVec3}, {"semantic", "POSITION"}};
    parameters["texcoord"] = {{"type", kVec2}, {"semantic", "TEXCOORD_0"}};
    parameters["image"] = {{"type", kSampler2D}};
    doc.json["techniques"][id] = {
        {"program", id},
        {"parameters", parameters},
        {"attributes", {{"a_position", "position"}, {"a_texcoord", "texcoord"}}},
        {"uniforms", {{"u_modelView", "modelView"}, {"u_projection", "projection"}, {"u_image", "image"}}},
        {"states", {{"enable", {kDepthTest}}}}};
}

Json Colour(double r, double g, double b)
{
    return {r, g, b, 1.0};
}

// A counter-clockwise triangle-list primitive of `corners` (x, y, z each).
Json FlatPrimitive(Document& doc, const std::string& id, const std::vector<float>& corners,
                   const std::vector<std::uint32_t>& indices, const std::string& material)
{
    // Accessor names are built from `id`, so two primitives of one mesh need ids of their own, as
    // ellSquare and ellTriangle have.
    return {{"attributes", {{"POSITION", doc.AddFloats(id + "Positions", corners, "VEC3")}}},
            {"indices", doc.AddIndices(id + "Indices", indices, kUnsignedShort)},
            {"material", material},
            {"mode", kTriangles}};
}

// Red by column, green by row: one texel tells what either mode made of
// its coordinate.
std::vector<std::uint8_t> AxisImagePng()
{
    // A channel value names its column or row: the texel at column 2, row 1 is (170, 85, 64). Blue
    // stays 64, so even the first texel is not black.
    const std::uint8_t levels[4] = {0, 85, 170, 255};
    std::vector<std::uint8_t> rgb;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            rgb.insert(rgb.end(), {levels[column], levels[row], 64});
    return EncodePng(rgb, 4, 4);
}

void AddAxisImage(Document& doc)
{
    const std::vector<std::uint8_t> png = AxisImagePng();
    doc.AddImage("axes", png, "data:image/png;base64," + Base64(png));
}

// The quads' and the L's layout, shared by the 1.0 and the 2.0 form.
struct WrapQuad {
    // Serves as the id of sampler, texture, material, mesh and node in 1.0, and as the node's name
    // in 2.0.
    const char* id;
    int wrapS, wrapT;
    float x;
};
// S and T differ in each row, so a reader using one mode for both would draw a different quad. For
// u = -0.9, repeating gives 0.1 and column 0, mirroring gives 0.9 and column 3, and clamping stops
// at the edge, column 0.
const WrapQuad kWrapQuads[] = {{"repeatClamp", kRepeat, kClampToEdge, -3.3f},
                               {"clampRepeat", kClampToEdge, kRepeat, -1.1f},
                               {"mirrorClamp", kMirroredRepeat, kClampToEdge, 1.1f},
                               {"repeatMirror", kRepeat, kMirroredRepeat, 3.3f}};
// Centres 2.2 apart and sides of 1.8 leave gaps of 0.4, and the outer edges at 4.2 stay inside the
// view's half width of 4.4.
constexpr float kWrapRow = 1.4f, kHalfQuad = 0.9f;
// The L keeps to x of 0.4 and more, so it and its mirror image do not overlap.
const std::vector<float> kEllSquare = {0.4f, 0, 0, 1.4f, 0, 0, 1.4f, 0.9f, 0, 0.4f, 0.9f, 0};
const std::vector<float> kEllTriangle = {0.4f, -1.0f, 0, 2.0f, -1.0f, 0, 0.4f, -0.1f, 0};
// Splits a quad along the diagonal from its first corner; both triangles are counter-clockwise as
// long as the corners are.
const std::vector<std::uint32_t> kQuadIndices = {0, 1, 2, 0, 2, 3};

std::vector<float> QuadCorners(float x, float y)
{
    const float h = kHalfQuad;
    // Counter-clockwise from the lower left, the order that kQuadIndices and kWideCoordinates both
    // count on.
    return {x - h, y - h, 0, x + h, y - h, 0, x + h, y + h, 0, x - h, y + h, 0};
}

// Texture coordinates -1 to 2 over a quad, v growing downwards as the
// image's rows do.
const std::vector<float> kWideCoordinates = {-1, 2, 2, 2, 2, -1, -1, -1};

// A quad of side 1.8 around (x, y) showing the wide texture coordinates.
Json WideCoordinateQuad(Document& doc, const std::string& id, float x, float y, const std::string& material)
{
    // The coordinates span 3 in each direction, so 12 texels cross a side of 1.8, each 0.15 units
    // wide. The middle third is the image unwrapped.
    return {{"attributes",
             {{"POSITION", doc.AddFloats(id + "Positions", QuadCorners(x, y), "VEC3")},
              {"TEXCOORD_0", doc.AddFloats(id + "Coordinates", kWideCoordinates, "VEC2")}}},
            {"indices", doc.AddIndices(id + "Indices", kQuadIndices, kUnsignedShort)},
            {"material", material},
            {"mode", kTriangles}};
}

void AddOrthographicView(Document& doc, double halfWidth, double halfHeight)
{
    // xmag and ymag are half extents. Seen from z = 10, content at z = 0 and z = -1 is 10 and 11
    // units away, between znear and zfar.
    doc.json["cameras"]["view"] = {{"type", "orthographic"},
                                   {"orthographic", {{"xmag", halfWidth}, {"ymag", halfHeight},
                                                     {"znear", 0.1}, {"zfar", 50.0}}}};
    // The node joins no scene here; the caller has to list "viewpoint" among the scene's nodes.
    doc.json["nodes"]["viewpoint"] = {{"camera", "view"}, {"translation", {0.0, 0.0, 10.0}}};
}

void AddWrapQuads(Document& doc, Json& sceneNodes)
{
    // Image and technique are added once. The four materials share them and differ only in their
    // texture, and through it in the sampler.
    AddAxisImage(doc);
    AddTexelTechnique(doc, "texel");
    for (const WrapQuad& q : kWrapQuads) {
        const std::string id = q.id;
        // Nearest filtering blends no texels, so a pixel shows one of the image's exact colours.
        doc.json["samplers"][id] = {
            {"magFilter", kNearest}, {"minFilter", kNearest}, {"wrapS", q.wrapS}, {"wrapT", q.wrapT}};
        doc.json["textures"][id] = {{"source", "axes"}, {"sampler", id}};
        doc.json["materials"][id] = {{"technique", "texel"}, {"values", {{"image", id}}}};
        doc.json["meshes"][id] = {{"primitives", {WideCoordinateQuad(doc, id, q.x, kWrapRow, id)}}};
        doc.json["nodes"][id] = {{"meshes", {id}}};
        sceneNodes.push_back(id);
    }
}

// An L of a red square and a green triangle, neither symmetric, front faces
// towards +Z, once as it is and once mirrored across x = 0.
void AddMirroredPair(Document& doc, Json& sceneNodes)
{
    AddColourTechnique(doc, "oneSided", {{"enable", {kDepthTest, kCullFace}}});
    doc.json["materials"]["red"] = {{"technique", "oneSided"}, {"values", {{"colour", Colour(0.9, 0.1, 0.1)}}}};
    doc.json["materials"]["green"] = {{"technique", "oneSided"}, {"values", {{"colour", Colour(0.1, 0.8, 0.2)}}}};
    // Both nodes draw this one mesh, so the two halves of the picture can differ only through
    // their placement.
    doc.json["meshes"]["ell"] = {
        {"primitives",
         {FlatPrimitive(doc, "ellSquare", kEllSquare, kQuadIndices, "red"),
          FlatPrimitive(doc, "ellTriangle", kEllTriangle, {0, 1, 2}, "green")}}};
    doc.json["nodes"]["part"] = {{"meshes", {"ell"}}, {"translation", {0.2, -1.6, 0.0}}};
    // Column-major: x is negated and then moved by -0.2, so 0.4 lands at -0.6 where the plain part
    // has 0.6. The negative determinant reverses the winding on screen; a reader that culls back
    // faces without allowing for that drops this part.
    doc.json["nodes"]["mirroredPart"] = {
        {"meshes", {"ell"}},
        {"matrix", {-1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, -0.2, -1.6, 0.0, 1.0}}};
    sceneNodes.push_back("part");
    sceneNodes.push_back("mirroredPart");
}

void WriteWrapAndMirror(const std::filesystem::path& path)
{
    Document doc(false);
    Json nodes = Json::array();
    AddWrapQuads(doc, nodes);
    AddMirroredPair(doc, nodes);
    AddOrthographicView(doc, 4.4, 3.3);
    nodes.push_back("viewpoint");
    doc.json["scenes"]["default"] = {{"nodes", nodes}};
    doc.json["scene"] = "default";
    doc.WriteGltf(path.string(), "");
}

void WriteAdditiveTechnique(const std::filesystem::path& path)
{
    Document doc(false);
    AddColourTechnique(doc, "opaque", {{"enable", {kDepthTest}}});
    // Source and destination are both weighted by one and added. Depth is tested but not written,
    // so this quad leaves no trace in the depth buffer.
    AddColourTechnique(doc, "additive",
                       {{"enable", {kDepthTest, kBlend}},
                        {"functions",
                         {{"blendEquationSeparate", {32774, 32774}}, {"blendFuncSeparate", {1, 1, 1, 1}},
                          {"depthMask", {false}}}}});
    doc.json["materials"]["grey"] = {{"technique", "opaque"}, {"values", {{"colour", Colour(0.4, 0.4, 0.4)}}}};
    doc.json["materials"]["glow"] = {{"technique", "additive"}, {"values", {{"colour", Colour(0.2, 0.3, 0.5)}}}};
    // Grey spans x from -2 to 0.67 at z = -1, the glow -0.67 to 2 at z = 0. In the overlap 0.4
    // plus (0.2, 0.3, 0.5) gives (0.6, 0.7, 0.9); no channel reaches 1, where it would clamp.
    doc.json["meshes"]["behind"] = {{"primitives",
                                     {FlatPrimitive(doc, "behind", {-2, -1, -1, 0.67f, -1, -1, 0.67f, 1, -1, -2, 1, -1},
                                                    kQuadIndices, "grey")}}};
    doc.json["meshes"]["added"] = {
        {"primitives",
         {FlatPrimitive(doc, "added", {-0.67f, -1, 0, 2, -1, 0, 2, 1, 0, -0.67f, 1, 0}, kQuadIndices, "glow")}}};
    doc.json["nodes"]["behind"] = {{"meshes", {"behind"}}};
    doc.json["nodes"]["added"] = {{"meshes", {"added"}}};
    AddOrthographicView(doc, 2.4, 1.8);
    // Grey has to be drawn first: the glow writes no depth, so grey drawn after it would cover the
    // overlap.
    doc.json["scenes"]["default"] = {{"nodes", {"behind", "added", "viewpoint"}}};
    doc.json["scene"] = "default";
    doc.WriteGltf(path.string(), "");
}

// The same scene in glTF 2.0: unlit materials (KHR_materials_unlit), the
// mirror as a node's scale.
int UnlitMaterial(Document2& doc, Json pbr)
{
    // The extension's presence alone marks the material as unlit. Json::object() writes an empty
    // object, where bare braces would give null.
    return doc.Push("materials", {{"pbrMetallicRoughness", std::move(pbr)},
                                  {"extensions", {{"KHR_materials_unlit", Json::object()}}}});
}

Json Primitive2(Document2& doc, const std::vector<float>& corners, const std::vector<std::uint32_t>& indices,
                int material, const std::vector<float>& coordinates = {})
{
    Json attributes = {{"POSITION", doc.AddFloats(corners, "VEC3")}};
    // Without coordinates the attribute is left out, as for the plain-coloured L.
    if (!coordinates.empty())
        attributes["TEXCOORD_0"] = doc.AddFloats(coordinates, "VEC2");
    return {{"attributes", attributes}, {"indices", doc.AddIndices(indices, kUnsignedShort)},
            {"material", material}, {"mode", kTriangles}};
}

void WriteWrapAndMirror2(const std::filesystem::path& path)
{
    Document2 doc;
    doc.json["extensionsUsed"] = {"KHR_materials_unlit"};
    const int image = doc.AddPngImage(AxisImagePng());
    Json nodes = Json::array();
    for (const WrapQuad& q : kWrapQuads) {
        const int sampler = doc.Push(
            "samplers", {{"magFilter", kNearest}, {"minFilter", kNearest}, {"wrapS", q.wrapS}, {"wrapT", q.wrapT}});
        const int texture = doc.Push("textures", {{"source", image}, {"sampler", sampler}});
        const int material = UnlitMaterial(doc, {{"baseColorTexture", {{"index", texture}}}});
        const int mesh = doc.Push(
            "meshes", {{"primitives", {Primitive2(doc, QuadCorners(q.x, kWrapRow), kQuadIndices, material,
                                                  kWideCoordinates)}}});
        nodes.push_back(doc.Push("nodes", {{"name", q.id}, {"mesh", mesh}}));
    }
    const int red = UnlitMaterial(doc, {{"baseColorFactor", {0.9, 0.1, 0.1, 1.0}}});
    const int green = UnlitMaterial(doc, {{"baseColorFactor", {0.1, 0.8, 0.2, 1.0}}});
    const int ell = doc.Push("meshes", {{"primitives", {Primitive2(doc, kEllSquare, kQuadIndices, red),
                                                        Primitive2(doc, kEllTriangle, {0, 1, 2}, green)}}});
    nodes.push_back(doc.Push("nodes", {{"name", "part"}, {"mesh", ell}, {"translation", {0.2, -1.6, 0.0}}}));
    // Scale applies before translation, so x = 0.4 becomes -0.4 and then -0.6, the same as under
    // the 1.0 matrix.
    nodes.push_back(doc.Push("nodes", {{"name", "mirroredPart"}, {"mesh", ell}, {"translation", {-0.2, -1.6, 0.0}},
                                       {"scale", {-1.0, 1.0, 1.0}}}));
    doc.Push("cameras", {{"type", "orthographic"},
                         {"orthographic", {{"xmag", 4.4}, {"ymag", 3.3}, {"znear", 0.1}, {"zfar", 50.0}}}});
    nodes.push_back(doc.Push("nodes", {{"name", "viewpoint"}, {"camera", 0}, {"translation", {0.0, 0.0, 10.0}}}));
    doc.Push("scenes", {{"nodes", nodes}});
    doc.json["scene"] = 0;
    doc.WriteGltf(path.string(), "");
}

} // namespace

void WriteStateFixtures(const std::filesystem::path& folder)
{
    // Missing parent folders are made too, and an existing folder is no error.
    std::filesystem::create_directories(folder);
    WriteWrapAndMirror(folder / "wrap-and-mirror.gltf");
    WriteWrapAndMirror2(folder / "gltf2-wrap-and-mirror.gltf");
    WriteAdditiveTechnique(folder / "additive-technique.gltf");
}

} // namespace examples
