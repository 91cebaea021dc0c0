/*
 * Writes four glTF scenes that exercise how a viewer reads materials and lights. Three describe
 * their materials through KHR_materials_common: one compares shading techniques, one places lights
 * by nodes, one blends a transparent quad over an opaque one. The fourth carries its own shaders,
 * program and technique instead. The small helpers add meshes, materials, turns and a camera to a
 * Document under string ids; each writer then joins these ids into nodes and a scene, and saves
 * the file as its last step.
 */
#include "MaterialFixtures.h"

#include "Document.h"
#include "Png.h"
#include "Shaders.h"
#include "Shapes.h"

#include <cmath>

namespace examples {

namespace {

constexpr int kTriangles = 4;

// Nearest sampling keeps the texture's two colours exact on screen.
void AddTwoToneTexture(Document& doc)
{
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            rgb.insert(rgb.end(), x < 4 ? std::initializer_list<std::uint8_t>{255, 140, 0}
                                        : std::initializer_list<std::uint8_t>{0, 128, 128});
    // The image is passed twice, as PNG bytes and as a data URI. EncodePng depends on nothing but
    // its arguments, so both calls yield the same bytes.
    doc.AddImage("twoToneImage", EncodePng(rgb, 8, 8),
                 "data:image/png;base64," + Base64(EncodePng(rgb, 8, 8)));
    doc.json["samplers"]["nearest"] = {{"magFilter", 9728}, {"minFilter", 9728}};
    doc.json["textures"]["twoTone"] = {{"source", "twoToneImage"}, {"sampler", "nearest"}};
}

// Accessor ids are prefixed with the mesh id, so two meshes of the same shape keep separate data,
// and a mesh id must be unique within a document. Indices are 16-bit, which is ample here:
// Sphere(32, 16) has 33 * 17 = 561 vertices.
void AddMesh(Document& doc, const std::string& id, const Geometry& g, const std::string& material)
{
    doc.AddFloats(id + "Positions", g.positions, "VEC3");
    doc.AddFloats(id + "Normals", g.normals, "VEC3");
    doc.AddFloats(id + "Uvs", g.uvs, "VEC2");
    doc.AddIndices(id + "Indices", g.indices, kUnsignedShort);
    doc.json["meshes"][id] = {
        {"primitives",
         {{{"attributes", {{"POSITION", id + "Positions"}, {"NORMAL", id + "Normals"}, {"TEXCOORD_0", id + "Uvs"}}},
           {"indices", id + "Indices"}, {"material", material}, {"mode", kTriangles}}}}};
}

// The flags land beside "technique" and "values", not inside "values". A flag with either of those
// names would replace that entry.
Json CommonMaterial(const char* technique, Json values, Json flags = Json::object())
{
    Json common = {{"technique", technique}, {"values", std::move(values)}};
    common.update(flags);
    return {{"extensions", {{"KHR_materials_common", common}}}};
}

// Quaternion (x, y, z, w) of a turn by `degrees` about a unit axis.
Json Turn(double x, double y, double z, double degrees)
{
    // A quaternion holds half the angle, so degrees / 2 * pi / 180 becomes degrees * pi / 360. A
    // turn by 180 about y gives (0, 1, 0, 0) up to rounding. An axis that is not of unit length
    // would give a quaternion that is not either.
    const double half = degrees * M_PI / 360.0;
    return {x * std::sin(half), y * std::sin(half), z * std::sin(half), std::cos(half)};
}

// The turn `first`, then `second` (Hamilton product second * first).
Json Then(const Json& first, const Json& second)
{
    // The factors stand in reverse because a quaternion product applies its right-hand factor
    // first. Turns do not commute: swapping the arguments would give a different pose.
    const double ax = first[0], ay = first[1], az = first[2], aw = first[3];
    const double bx = second[0], by = second[1], bz = second[2], bw = second[3];
    return {bw * ax + bx * aw + by * az - bz * ay, bw * ay - bx * az + by * aw + bz * ax,
            bw * az + bx * ay - by * ax + bz * aw, bw * aw - bx * ax - by * ay - bz * az};
}

// An orthographic camera on a node; `halfWidth` by `halfHeight` world units
// fill the picture.
void AddOrthographicCamera(Document& doc, Json placement, double halfWidth, double halfHeight)
{
    doc.json["cameras"]["view"] = {{"type", "orthographic"},
                                   {"orthographic", {{"xmag", halfWidth}, {"ymag", halfHeight},
                                                     {"znear", 0.1}, {"zfar", 50.0}}}};
    // The placement is a copy, so the caller's JSON stays as it was. The caller must still list
    // "viewpoint" in its scene, or the camera has no place there.
    placement["camera"] = "view";
    doc.json["nodes"]["viewpoint"] = placement;
}

void WriteCommonTechniques(const std::filesystem::path& path)
{
    Document doc(false);
    doc.json["extensionsUsed"] = {"KHR_materials_common"};
    AddTwoToneTexture(doc);
    // The light is defined, but no node in this scene refers to it: an ambient light has no
    // position or direction to take from one.
    doc.json["extensions"]["KHR_materials_common"]["lights"]["sky"] = {
        {"type", "ambient"}, {"ambient", {{"color", {0.25, 0.25, 0.25}}}}};
    doc.json["materials"]["constant"] = CommonMaterial("CONSTANT", {{"emission", "twoTone"}});
    doc.json["materials"]["lambert"] = CommonMaterial("LAMBERT", {{"diffuse", "twoTone"}});
    doc.json["materials"]["phong"] = CommonMaterial(
        "PHONG", {{"diffuse", {0.7, 0.1, 0.1, 1}}, {"specular", {1, 1, 1, 1}}, {"shininess", 20}});
    // Here the texture is in the ambient slot, so its pattern shows through the ambient light of
    // 0.25, while the diffuse term is a plain blue.
    doc.json["materials"]["blinn"] = CommonMaterial("BLINN", {{"ambient", "twoTone"},
                                                              {"diffuse", {0.1, 0.2, 0.7, 1}},
                                                              {"specular", {1, 1, 1, 1}},
                                                              {"shininess", 20}});
    AddMesh(doc, "constantBox", Box(), "constant");
    AddMesh(doc, "lambertBox", Box(), "lambert");
    AddMesh(doc, "phongSphere", Sphere(32, 16), "phong");
    AddMesh(doc, "blinnSphere", Sphere(32, 16), "blinn");
    // Boxes turned to show three faces; spheres as wide as the boxes look.
    // Each object fills a quarter of the picture's width, in this order.
    const Json boxTurn = Then(Turn(0, 1, 0, -35), Turn(1, 0, 0, 25));
    // The view is 8 units wide and the centres lie at -3, -1, 1 and 3, so each object has 2 units
    // to itself. A sphere 1 unit across grows to 1.6; a box turned by 35 degrees spans 1.05 * (cos
    // 35 + sin 35), about 1.46.
    const Json boxSize = {1.05, 1.05, 1.05}, sphereSize = {1.6, 1.6, 1.6};
    doc.json["nodes"]["constant"] = {
        {"meshes", {"constantBox"}}, {"translation", {-3, 0, 0}}, {"rotation", boxTurn}, {"scale", boxSize}};
    doc.json["nodes"]["lambert"] = {
        {"meshes", {"lambertBox"}}, {"translation", {-1, 0, 0}}, {"rotation", boxTurn}, {"scale", boxSize}};
    doc.json["nodes"]["phong"] = {{"meshes", {"phongSphere"}}, {"translation", {1, 0, 0}}, {"scale", sphereSize}};
    doc.json["nodes"]["blinn"] = {{"meshes", {"blinnSphere"}}, {"translation", {3, 0, 0}}, {"scale", sphereSize}};
    AddOrthographicCamera(doc, {{"translation", {0, 0, 10}}}, 4, 3);
    doc.json["scenes"]["default"] = {{"nodes", {"constant", "lambert", "phong", "blinn", "viewpoint"}}};
    doc.json["scene"] = "default";
    doc.WriteGltf(path.string(), "");
}

// Seen from above: world x runs right, world z down the picture, 8 x 6 units.
void WriteCommonLights(const std::filesystem::path& path)
{
    Document doc(false);
    doc.json["extensionsUsed"] = {"KHR_materials_common"};
    // The corners run counter-clockwise seen from above, in line with the upward normals. The
    // floor is 8 x 6 units and so fills the picture exactly.
    const std::vector<float> floor = {-4, 0, -3, -4, 0, 3, 4, 0, 3, 4, 0, -3};
    doc.AddFloats("floorPositions", floor, "VEC3");
    doc.AddFloats("floorNormals", {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0}, "VEC3");
    doc.AddIndices("floorIndices", {0, 1, 2, 0, 2, 3}, kUnsignedShort);
    doc.json["meshes"]["floor"] = {
        {"primitives", {{{"attributes", {{"POSITION", "floorPositions"}, {"NORMAL", "floorNormals"}}},
                         {"indices", "floorIndices"}, {"material", "white"}, {"mode", kTriangles}}}}};
    // White in both terms, so the floor returns the colour of each light without tinting it.
    doc.json["materials"]["white"] = CommonMaterial("LAMBERT", {{"ambient", {1, 1, 1, 1}}, {"diffuse", {1, 1, 1, 1}}});
    // Sun, lamp and spot shine in blue, red and green, so their shares can be read from separate
    // channels on top of the sky's grey 0.1. Straight below the lamp, 1 unit away, attenuation is
    // 1 / (1 + 0 + 1) = 0.5. The spot's linear and quadratic factors are 0, so it does not fade
    // with distance.
    doc.json["extensions"]["KHR_materials_common"]["lights"] = {
        {"sky", {{"type", "ambient"}, {"ambient", {{"color", {0.1, 0.1, 0.1}}}}}},
        {"sun", {{"type", "directional"}, {"directional", {{"color", {0, 0, 0.3}}}}}},
        {"lamp", {{"type", "point"},
                  {"point", {{"color", {1, 0, 0}}, {"constantAttenuation", 1}, {"linearAttenuation", 0},
                             {"quadraticAttenuation", 1}}}}},
        {"spot", {{"type", "spot"},
                  {"spot", {{"color", {0, 1, 0}}, {"constantAttenuation", 1}, {"linearAttenuation", 0},
                            {"quadraticAttenuation", 0}, {"falloffAngle", 0.3}, {"falloffExponent", 0}}}}}};
    // Works on a copy of the placement and replaces any "extensions" in it. The light name must be
    // a key of the "lights" object above.
    const auto lightNode = [](const char* light, Json placement) {
        placement["extensions"] = {{"KHR_materials_common", {{"light", light}}}};
        return placement;
    };
    // The camera uses this turn as well: its up axis goes from +Y to -Z, which is why z runs down
    // the picture.
    const Json down = Turn(1, 0, 0, -90); // the light's -Z axis turned to -Y
    doc.json["nodes"]["floor"] = {{"meshes", {"floor"}}};
    doc.json["nodes"]["skyLight"] = lightNode("sky", Json::object());
    doc.json["nodes"]["sunLight"] = lightNode("sun", {{"rotation", down}});
    doc.json["nodes"]["lampLight"] = lightNode("lamp", {{"translation", {-2, 1, 0}}});
    // The spot hangs from a parent node: its place is the parent's times its own.
    doc.json["nodes"]["spotArm"] = {{"translation", {2, 0, 0}}, {"children", {"spotLight"}}};
    // With the arm's translation the spot ends up at (2, 2, 0). If the parent were ignored, its
    // light would fall around x = 0 instead of x = 2.
    doc.json["nodes"]["spotLight"] = lightNode("spot", {{"translation", {0, 2, 0}}, {"rotation", down}});
    AddOrthographicCamera(doc, {{"translation", {0, 10, 0}}, {"rotation", down}}, 4, 3);
    // The scene lists "spotArm" and not "spotLight", since the light is reached as its child.
    doc.json["scenes"]["default"] = {{"nodes", {"floor", "skyLight", "sunLight", "lampLight", "spotArm", "viewpoint"}}};
    doc.json["scene"] = "default";
    doc.WriteGltf(path.string(), "");
}

// A quad of `half` units either way of its centre, facing +Z.
void AddQuad(Document& doc, const std::string& id, float half, float z, const std::string& material)
{
    // The corners run counter-clockwise seen from +Z, so winding and normal agree on which side is
    // the front.
    doc.AddFloats(id + "Positions", {-half, -half, z, half, -half, z, half, half, z, -half, half, z}, "VEC3");
    doc.AddFloats(id + "Normals", {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3");
    doc.AddIndices(id + "Indices", {0, 1, 2, 0, 2, 3}, kUnsignedShort);
    doc.json["meshes"][id] = {
        {"primitives", {{{"attributes", {{"POSITION", id + "Positions"}, {"NORMAL", id + "Normals"}}},
                         {"indices", id + "Indices"}, {"material", material}, {"mode", kTriangles}}}}};
}

// The front quad faces away from the camera: only a double-sided material
// shows it.
void WriteCommonTransparent(const std::filesystem::path& path)
{
    Document doc(false);
    doc.json["extensionsUsed"] = {"KHR_materials_common"};
    doc.json["materials"]["opaqueRed"] = CommonMaterial("CONSTANT", {{"emission", {1, 0, 0, 1}}});
    // "transparency" is a material value while the other two are flags, hence the separate
    // objects. At 0.5, ordinary blending over the red quad gives an even mix, (0.5, 0, 0.5).
    doc.json["materials"]["glassBlue"] = CommonMaterial(
        "CONSTANT", {{"emission", {0, 0, 1, 1}}, {"transparency", 0.5}}, {{"transparent", true}, {"doubleSided", true}});
    AddQuad(doc, "back", 1.0f, 0.0f, "opaqueRed");
    AddQuad(doc, "front", 0.5f, 0.0f, "glassBlue");
    doc.json["nodes"]["back"] = {{"meshes", {"back"}}};
    // The half turn points the quad's normal at -Z, away from the camera at z = 10. The shift to z
    // = 0.5 puts it in front of the back quad at z = 0.
    doc.json["nodes"]["front"] = {{"meshes", {"front"}}, {"translation", {0, 0, 0.5}}, {"rotation", Turn(0, 1, 0, 180)}};
    AddOrthographicCamera(doc, {{"translation", {0, 0, 10}}}, 1.6, 1.2);
    doc.json["scenes"]["default"] = {{"nodes", {"back", "front", "viewpoint"}}};
    doc.json["scene"] = "default";
    doc.WriteGltf(path.string(), "");
}

// A lit box whose technique writes depthMask as a bare false, as a widely
// used converter does; the schema has [false].
void WriteBareDepthMask(const std::filesystem::path& path)
{
    Document doc(false);
    const auto textUri = [](const char* text) {
        const std::string s = text;
        return "data:text/plain;base64," + Base64(std::vector<std::uint8_t>(s.begin(), s.end()));
    };
    doc.AddShader("litVS", 35633, kLitVertex, textUri(kLitVertex));
    doc.AddShader("litFS", 35632, kLitFragment, textUri(kLitFragment));
    // These names must match the attributes declared in kLitVertex; the uniform names further down
    // must likewise match both shader texts.
    doc.json["programs"]["litProgram"] = {
        {"attributes", {"a_position", "a_normal"}}, {"vertexShader", "litVS"}, {"fragmentShader", "litFS"}};
    // A shader name leads to a parameter, and the parameter to a semantic or a fixed value:
    // u_normalMatrix to normalMatrix to MODELVIEWINVERSETRANSPOSE. Renaming a parameter means
    // changing both tables. The depthMask must stay a bare false, since [false] would leave this
    // fixture nothing to show.
    doc.json["techniques"]["lit"] = {
        {"program", "litProgram"},
        {"parameters", {{"position", {{"type", 35665}, {"semantic", "POSITION"}}},
                        {"normal", {{"type", 35665}, {"semantic", "NORMAL"}}},
                        {"modelViewMatrix", {{"type", 35676}, {"semantic", "MODELVIEW"}}},
                        {"projectionMatrix", {{"type", 35676}, {"semantic", "PROJECTION"}}},
                        {"normalMatrix", {{"type", 35675}, {"semantic", "MODELVIEWINVERSETRANSPOSE"}}},
                        {"lightDirection", {{"type", 35665}, {"value", {0.35, 0.6, 0.72}}}},
                        {"alpha", {{"type", 5126}, {"value", 1.0}}},
                        {"diffuse", {{"type", 35666}, {"value", {0.3, 0.7, 0.4, 1.0}}}}}},
        {"attributes", {{"a_position", "position"}, {"a_normal", "normal"}}},
        {"uniforms", {{"u_modelViewMatrix", "modelViewMatrix"}, {"u_projectionMatrix", "projectionMatrix"},
                      {"u_normalMatrix", "normalMatrix"}, {"u_lightDirection", "lightDirection"},
                      {"u_alpha", "alpha"}, {"u_diffuse", "diffuse"}}},
        {"states", {{"enable", {2929, 2884}}, {"functions", {{"depthMask", false}}}}}};
    // Gives no values of its own, so the diffuse colour, alpha and light direction set in the
    // technique apply.
    doc.json["materials"]["green"] = {{"technique", "lit"}};
    const Geometry box = Box();
    doc.AddFloats("boxPositions", box.positions, "VEC3");
    doc.AddFloats("boxNormals", box.normals, "VEC3");
    doc.AddIndices("boxIndices", box.indices, kUnsignedShort);
    doc.json["meshes"]["box"] = {
        {"primitives", {{{"attributes", {{"POSITION", "boxPositions"}, {"NORMAL", "boxNormals"}}},
                         {"indices", "boxIndices"}, {"material", "green"}, {"mode", kTriangles}}}}};
    doc.json["nodes"]["box"] = {{"meshes", {"box"}}, {"rotation", Turn(0, 1, 0, 30)}};
    doc.json["scenes"]["default"] = {{"nodes", {"box"}}};
    doc.json["scene"] = "default";
    doc.WriteGltf(path.string(), "");
}

} // namespace

void WriteMaterialFixtures(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    WriteCommonTechniques(folder / "common-techniques.gltf");
    WriteCommonLights(folder / "common-lights.gltf");
    WriteCommonTransparent(folder / "common-transparent.gltf");
    WriteBareDepthMask(folder / "bare-depth-mask.gltf");
}

} // namespace examples
