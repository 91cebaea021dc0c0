// Writes the viewer's example models, all made here from code:
//   vexa-gltf-examples OUTPUT_FOLDER          the bundled examples, and the
//                                             tests' fixtures in fixtures/
//   vexa-gltf-examples --large FILE.glb       a large model for load checks
//   vexa-gltf-examples --tileset FOLDER       the 3D Tiles example (examples/tileset)
//   vexa-gltf-examples --tile-checks FOLDER   tiles for the viewer's checks
//   vexa-gltf-examples --tile-readings FOLDER the tiles of each form the viewer reads
//   vexa-gltf-examples --city FOLDER [--levels N] [--seed S]
//                                             the city tileset and its flight
//   vexa-gltf-examples --city-files [--levels N] [--seed S]
//                                             the same files, one a request on
//                                             standard input (for tools/serve-city.py)
#include "Document.h"
#include "Fixtures.h"
#include "GeometryFixtures.h"
#include "LitTechnique.h"
#include "MaterialFixtures.h"
#include "CityFiles.h"
#include "CityPipe.h"
#include "Compressed.h"
#include "Examples2.h"
#include "ExtensionFixtures2.h"
#include "MaterialSpheres.h"
#include "Png.h"
#include "Shaders.h"
#include "Shapes.h"
#include "StateFixtures.h"
#include "TileReadings.h"
#include "TilesetExample.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

namespace examples {

namespace {

// Builds a handful of example scenes as glTF JSON plus binary data and writes each one to disk,
// with the command line choosing which set is made. Each writer here fills one Document: geometry
// goes in as accessors, then meshes, materials, techniques, nodes and scenes are added to its
// JSON, and a last WriteGltf or WriteGlb call saves it. The entries refer to one another by string
// id, so renaming an id means changing each place that uses it. The small helpers supply the parts
// that the writers share, such as the lit technique and a box mesh.
constexpr int kSampler = 35678;
constexpr int kPoints = 0, kTriangleStrip = 5;

// Describes one technique parameter. With an empty semantic the member is left out altogether, so
// the parameter carries its type alone. The pointer is read without a check and must not be null.
Json Parameter(int type, const char* semantic)
{
    Json p = {{"type", type}};
    if (*semantic)
        p["semantic"] = semantic;
    return p;
}

// What every lit example model's technique shares: the tiles' lit
// parameters and uniforms and a constant alpha.
Json LitModelParameters()
{
    // Extends a copy of the shared set, so callers can add their own entries, as the diffuse ones
    // are, without touching other models.
    Json parameters = LitParameters();
    parameters["alpha"] = {{"type", kFloatType}, {"value", 1.0}};
    return parameters;
}

// Maps uniform names to parameter names. The entry added here points at the "alpha" parameter from
// LitModelParameters, so a technique that uses one of these two functions needs the other as well.
Json LitModelUniforms()
{
    Json uniforms = LitUniforms();
    uniforms["u_alpha"] = "alpha";
    return uniforms;
}

// Stores a program under its id, replacing an earlier one with the same id. The vs and fs
// arguments are ids of shaders added to the document, not source text, and the attribute names
// must be the ones the technique binds.
void AddProgram(Document& doc, const std::string& id, const std::string& vs, const std::string& fs,
                std::vector<std::string> attributes)
{
    doc.json["programs"][id] = {{"attributes", attributes}, {"vertexShader", vs}, {"fragmentShader", fs}};
}

Json RotationY(double degrees)
{
    // Dividing by 360 rather than 180 gives half the angle in radians, which is what a quaternion
    // needs. The result is in glTF's x, y, z, w order: -15 degrees gives a half angle of about
    // -0.131 and the rotation (0, -0.131, 0, 0.991).
    const double half = degrees * M_PI / 360.0;
    return {0.0, std::sin(half), 0.0, std::cos(half)};
}

// Positions, normals and texture coordinates of one vertex after another,
// 32 bytes per vertex, in one view.
void AddInterleavedBox(Document& doc, const Geometry& box)
{
    std::vector<std::uint8_t> bytes;
    const size_t vertices = box.positions.size() / 3;
    for (size_t v = 0; v < vertices; ++v) {
        // The order of these eight floats fixes the byte offsets of the accessors below: position
        // at 0, normal at 3 x 4 = 12, texture coordinate at 6 x 4 = 24, and the next vertex at 32.
        // A change to the order or the count must be carried through to those offsets and the
        // stride.
        const float values[8] = {box.positions[v * 3], box.positions[v * 3 + 1], box.positions[v * 3 + 2],
                                 box.normals[v * 3],   box.normals[v * 3 + 1],   box.normals[v * 3 + 2],
                                 box.uvs[v * 2],       box.uvs[v * 2 + 1]};
        const auto* raw = reinterpret_cast<const std::uint8_t*>(values);
        bytes.insert(bytes.end(), raw, raw + sizeof(values));
    }
    doc.AddInterleaved("boxVertices", bytes, 32);
    doc.AddAccessor("boxPositions", "boxVertices", kFloat, vertices, "VEC3", 0, 32);
    doc.AddAccessor("boxNormals", "boxVertices", kFloat, vertices, "VEC3", 12, 32);
    doc.AddAccessor("boxUvs", "boxVertices", kFloat, vertices, "VEC2", 24, 32);
    // These bounds are written by hand, not computed from the vertices, so they must be changed
    // along with the extent of the box.
    doc.json["accessors"]["boxPositions"]["min"] = {-0.5, -0.5, -0.5};
    doc.json["accessors"]["boxPositions"]["max"] = {0.5, 0.5, 0.5};
}

// A textured box: external buffer, image and shader files beside the model,
// an interleaved vertex view, a technique with a sampler and render states.
void WriteTexturedBox(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    Document doc(false);
    const Geometry box = Box();
    AddInterleavedBox(doc, box);
    doc.AddIndices("boxIndices", box.indices, kUnsignedShort);
    // The extra pair of braces makes "primitives" an array holding one object. Without it the
    // attributes, indices and material would become members of "primitives" itself.
    doc.json["meshes"]["box"] = {
        {"name", "Box"},
        {"primitives", {{{"attributes", {{"POSITION", "boxPositions"}, {"NORMAL", "boxNormals"},
                                         {"TEXCOORD_0", "boxUvs"}}},
                         {"indices", "boxIndices"}, {"material", "checker"}, {"mode", kTriangles}}}}};
    // The name given here is the one the model refers to, relative to its own folder, so it has to
    // match the file written on the next line. The shader files further down follow the same rule.
    doc.AddImage("checkerImage", EncodePng(CheckerTexture(64), 64, 64), "checker.png");
    WriteFile((folder / "checker.png").string(), EncodePng(CheckerTexture(64), 64, 64));
    doc.json["samplers"]["nearest"] = {{"magFilter", 9728}, {"minFilter", 9987}, {"wrapS", 10497}, {"wrapT", 10497}};
    doc.json["textures"]["checkerTexture"] = {{"source", "checkerImage"}, {"sampler", "nearest"},
                                              {"format", 6407}, {"internalFormat", 6407}, {"target", 3553}};
    doc.AddShader("texturedVS", kVertexShader, kTexturedVertex, "lit-texture.vert");
    doc.AddShader("texturedFS", kFragmentShader, kTexturedFragment, "lit-texture.frag");
    WriteFile((folder / "lit-texture.vert").string(), std::string(kTexturedVertex));
    WriteFile((folder / "lit-texture.frag").string(), std::string(kTexturedFragment));
    AddProgram(doc, "texturedProgram", "texturedVS", "texturedFS", {"a_position", "a_normal", "a_texcoord0"});
    // Starts from the shared lit set and adds what the texture needs. Each attribute and uniform
    // of the technique names a key of this object, so "texcoord0" and "diffuse" must be spelled
    // the same in both places.
    Json parameters = LitModelParameters();
    parameters["texcoord0"] = Parameter(35664, "TEXCOORD_0");
    parameters["diffuse"] = {{"type", kSampler}};
    Json uniforms = LitModelUniforms();
    uniforms["u_diffuse"] = "diffuse";
    doc.json["techniques"]["texturedTechnique"] = {
        {"program", "texturedProgram"},
        {"parameters", parameters},
        {"attributes", {{"a_position", "position"}, {"a_normal", "normal"}, {"a_texcoord0", "texcoord0"}}},
        {"uniforms", uniforms},
        {"states", {{"enable", {kDepthTest, kCullFace}}}}};
    // The value given for "diffuse" is a texture id, since the technique declares that parameter
    // as a sampler.
    doc.json["materials"]["checker"] = {{"name", "Checker"}, {"technique", "texturedTechnique"},
                                        {"values", {{"diffuse", "checkerTexture"}}}};
    doc.json["nodes"]["box"] = {{"name", "Box"}, {"meshes", {"box"}}, {"rotation", RotationY(-15)}};
    doc.json["scenes"]["default"] = {{"nodes", {"box"}}};
    doc.json["scene"] = "default";
    // The buffer is saved only after the vertices and indices have been added, and under the same
    // name that WriteGltf receives, so that the model finds it beside itself.
    WriteFile((folder / "textured-box.bin").string(), doc.Buffer());
    doc.WriteGltf((folder / "textured-box.gltf").string(), "textured-box.bin");
}

// A coloured height field of points, everything in data URIs, placed
// relative to a CESIUM_RTC centre.
void WritePointCloud(const std::filesystem::path& path)
{
    Document doc(false);
    doc.json["extensionsUsed"] = {"CESIUM_RTC"};
    // The positions below stay around the origin and this centre moves them 5 units along x. The
    // shift reaches the shader through the CESIUM_RTC_MODELVIEW semantic in the technique; with a
    // plain model-view matrix the cloud would be drawn off its place.
    doc.json["extensions"]["CESIUM_RTC"] = {{"center", {5.0, 0.0, 0.0}}};
    const int side = 80;
    std::vector<float> positions;
    std::vector<std::uint8_t> colours; // RGB plus one byte of padding
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            // Dividing by side - 1 puts the first and last points exactly on the edges: c = 0
            // gives x = -3 and c = 79 gives x = 3. The 6,400 points are about 0.076 apart.
            const float x = 6.0f * (float(c) / (side - 1) - 0.5f), z = 6.0f * (float(r) / (side - 1) - 0.5f);
            const float y = HeightAt(x, z);
            positions.insert(positions.end(), {x, y, z});
            // Maps heights from -0.85 to 0.85 onto 0 to 1, which blends the colour from (40, 200,
            // 230) at the bottom to (240, 80, 30) at the top. The casts below do not clamp: red
            // stops fitting a byte at t = 1.08, a height of about 0.99, so a steeper height
            // function needs new constants here.
            const float t = (y + 0.85f) / 1.7f;
            colours.insert(colours.end(), {std::uint8_t(40 + 200 * t), std::uint8_t(200 - 120 * t),
                                           std::uint8_t(230 - 200 * t), 0});
        }
    }
    doc.AddFloats("pointPositions", positions, "VEC3");
    doc.AddInterleaved("pointColourView", colours, 4);
    // Three components are read from every four bytes, so the padding is skipped while each colour
    // still starts on a four-byte boundary.
    doc.AddAccessor("pointColours", "pointColourView", kUnsignedByte, positions.size() / 3, "VEC3", 0, 4);
    doc.json["meshes"]["cloud"] = {
        {"primitives", {{{"attributes", {{"POSITION", "pointPositions"}, {"COLOR_0", "pointColours"}}},
                         {"material", "points"}, {"mode", kPoints}}}}};
    doc.AddShader("pointVS", kVertexShader, kPointVertex, TextUri(kPointVertex));
    doc.AddShader("pointFS", kFragmentShader, kPointFragment, TextUri(kPointFragment));
    AddProgram(doc, "pointProgram", "pointVS", "pointFS", {"a_position", "a_color"});
    doc.json["techniques"]["pointTechnique"] = {
        {"program", "pointProgram"},
        {"parameters", {{"position", Parameter(kVec3, "POSITION")},
                        {"color", Parameter(kVec3, "COLOR_0")},
                        {"modelViewMatrix", Parameter(kMat4, "CESIUM_RTC_MODELVIEW")},
                        {"projectionMatrix", Parameter(kMat4, "PROJECTION")},
                        {"pointSize", {{"type", kFloatType}, {"value", 3.0}}}}},
        {"attributes", {{"a_position", "position"}, {"a_color", "color"}}},
        {"uniforms", {{"u_modelViewMatrix", "modelViewMatrix"}, {"u_projectionMatrix", "projectionMatrix"},
                      {"u_pointSize", "pointSize"}}},
        {"states", {{"enable", {kDepthTest}}}}};
    doc.json["materials"]["points"] = {{"technique", "pointTechnique"}};
    doc.json["nodes"]["cloud"] = {{"meshes", {"cloud"}}};
    doc.json["scenes"]["default"] = {{"nodes", {"cloud"}}};
    doc.json["scene"] = "default";
    doc.WriteGltf(path.string(), "");
}

// Registers the technique under the id "lit", which the city and terrain materials name. It must
// be added once to each document whose materials use it.
void AddLitTechnique(Document& doc)
{
    doc.AddShader("litVS", kVertexShader, kLitVertex, "");
    doc.AddShader("litFS", kFragmentShader, kLitFragment, "");
    AddProgram(doc, "litProgram", "litVS", "litFS", {"a_position", "a_normal"});
    Json parameters = LitModelParameters();
    // This light grey applies to a material that gives no diffuse value of its own.
    parameters["diffuse"] = {{"type", kVec4}, {"value", {0.8, 0.8, 0.8, 1.0}}};
    Json uniforms = LitModelUniforms();
    uniforms["u_diffuse"] = "diffuse";
    doc.json["techniques"]["lit"] = {{"program", "litProgram"},
                                     {"parameters", parameters},
                                     {"attributes", {{"a_position", "position"}, {"a_normal", "normal"}}},
                                     {"uniforms", uniforms},
                                     {"states", {{"enable", {kDepthTest, kCullFace}}}}};
}

// Adds a box mesh whose accessor ids are built from the mesh id, so the id must be unique within
// the document. The material belongs to the primitive, which is why each colour of box needs its
// own call and its own copy of the geometry. The index type must be wide enough for the box's
// highest index.
void AddBoxMesh(Document& doc, const std::string& id, const std::string& material, int indexType)
{
    const Geometry box = Box();
    doc.AddFloats(id + "Positions", box.positions, "VEC3");
    doc.AddFloats(id + "Normals", box.normals, "VEC3");
    doc.AddIndices(id + "Indices", box.indices, indexType);
    doc.json["meshes"][id] = {
        {"primitives", {{{"attributes", {{"POSITION", id + "Positions"}, {"NORMAL", id + "Normals"}}},
                         {"indices", id + "Indices"}, {"material", material}, {"mode", kTriangles}}}}};
}

// A small town in a binary glTF: one box mesh shown by many nodes in a
// hierarchy of blocks, a ground strip with the default material, a tower
// placed by a matrix and a camera looking at it all.
void WriteCity(const std::filesystem::path& path)
{
    Document doc(true);
    AddLitTechnique(doc);
    const char* colours[3] = {"brick", "stone", "glass"};
    const double values[3][4] = {{0.75, 0.33, 0.25, 1}, {0.7, 0.7, 0.66, 1}, {0.35, 0.55, 0.8, 1}};
    for (int m = 0; m < 3; ++m)
        doc.json["materials"][colours[m]] = {{"technique", "lit"},
                                             {"values", {{"diffuse", {values[m][0], values[m][1], values[m][2], values[m][3]}}}}};
    doc.json["materials"]["ground"] = Json::object(); // glTF's default material
    // Yields the meshes brickBox, stoneBox and glassBox. The buildings and the tower below put
    // together or spell out these same names.
    for (int m = 0; m < 3; ++m)
        AddBoxMesh(doc, std::string(colours[m]) + "Box", colours[m], kUnsignedByte);
    // The corners are in strip order and drawn without indices. The first triangle winds
    // anticlockwise seen from above, in agreement with the upward normals; swapping the two middle
    // corners would turn the ground face down.
    const std::vector<float> ground = {-5, 0, -5, -5, 0, 5, 5, 0, -5, 5, 0, 5};
    const std::vector<float> up = {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
    doc.AddFloats("groundPositions", ground, "VEC3");
    doc.AddFloats("groundNormals", up, "VEC3");
    doc.json["meshes"]["ground"] = {
        {"primitives", {{{"attributes", {{"POSITION", "groundPositions"}, {"NORMAL", "groundNormals"}}},
                         {"material", "ground"}, {"mode", kTriangleStrip}}}}};
    std::vector<std::string> blocks;
    for (int b = 0; b < 4; ++b) {
        const std::string block = "block" + std::to_string(b);
        std::vector<std::string> buildings;
        for (int i = 0; i < 9; ++i) {
            const std::string id = block + "_building" + std::to_string(i);
            // The remainder runs from 0 to 5, so heights lie between 0.6 and 2.35. For b = 1 and i
            // = 2 it is 17 % 6 = 5, which gives 2.35.
            const double height = 0.6 + 0.35 * ((b * 7 + i * 5) % 6);
            // The unit box is centred on its origin, so raising it by half its height stands it on
            // the ground. Columns come from i % 3 and rows from i / 3, at -1.1, 0 and 1.1. Even
            // turned by the largest angle, 20 degrees, a 0.8 footprint spans about 1.03, which
            // keeps neighbours apart at a spacing of 1.1.
            doc.json["nodes"][id] = {{"meshes", {std::string(colours[(b + i) % 3]) + "Box"}},
                                     {"translation", {(i % 3) * 1.1 - 1.1, height / 2, (i / 3) * 1.1 - 1.1}},
                                     {"rotation", RotationY(10.0 * ((i + b) % 3))},
                                     {"scale", {0.8, height, 0.8}}};
            buildings.push_back(id);
        }
        // Building positions are relative to their block, and the blocks sit at -2 or 2 on each
        // axis: block 3 is at (2, 0, 2). That leaves a gap around the origin wide enough for the
        // tower.
        doc.json["nodes"][block] = {{"children", buildings},
                                    {"translation", {(b % 2) * 4.0 - 2.0, 0.0, (b / 2) * 4.0 - 2.0}}};
        blocks.push_back(block);
    }
    doc.json["nodes"]["city"] = {{"children", blocks}};
    doc.json["nodes"]["groundPlane"] = {{"meshes", {"ground"}}};
    // Column-major: a tall glass tower at the centre, scaled 0.6 x 4 x 0.6.
    doc.json["nodes"]["tower"] = {{"name", "Tower"}, {"meshes", {"glassBox"}},
                                  {"matrix", {0.6, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0.6, 0, 0, 2, 0, 1}}};
    // The field of view is in radians, about 52 degrees. No aspect ratio is given, which glTF
    // allows, leaving it to the viewer.
    doc.json["cameras"]["overview"] = {{"type", "perspective"},
                                       {"perspective", {{"yfov", 0.9}, {"znear", 0.1}, {"zfar", 100.0}}}};
    // Looking down the -Z axis of a node raised, pulled back and tilted 35 degrees down.
    const double tilt = 35 * M_PI / 180;
    // The third column tilts the node's -Z axis to about (0, -0.57, -0.82). From (0, 8, 11) that
    // line meets the ground near z = -0.4, close to the middle of the town, so position and tilt
    // should be changed together.
    doc.json["nodes"]["viewpoint"] = {{"camera", "overview"},
                                      {"matrix", {1, 0, 0, 0, 0, std::cos(tilt), -std::sin(tilt), 0, 0, std::sin(tilt),
                                                  std::cos(tilt), 0, 0, 8.0, 11.0, 1}}};
    // Only the top nodes are listed. Blocks and buildings are reached through "city", and listing
    // them here too would place them twice.
    doc.json["scenes"]["town"] = {{"nodes", {"groundPlane", "city", "tower", "viewpoint"}}};
    doc.json["scene"] = "town";
    doc.WriteGlb(path.string());
}

// A large model for load checks: a height field of 400 x 320 cells
// (255 360 triangles, more vertices than 16-bit indices reach) under 300
// box nodes.
void WriteLarge(const std::filesystem::path& path)
{
    Document doc(true);
    AddLitTechnique(doc);
    doc.json["materials"]["terrain"] = {{"technique", "lit"}, {"values", {{"diffuse", {0.45, 0.62, 0.35, 1.0}}}}};
    doc.json["materials"]["marker"] = {{"technique", "lit"}, {"values", {{"diffuse", {0.9, 0.85, 0.3, 1.0}}}}};
    const Geometry field = HeightField(400, 320, 40, 32);
    doc.AddFloats("fieldPositions", field.positions, "VEC3");
    doc.AddFloats("fieldNormals", field.normals, "VEC3");
    doc.AddIndices("fieldIndices", field.indices, kUnsignedInt);
    doc.json["meshes"]["field"] = {
        {"primitives", {{{"attributes", {{"POSITION", "fieldPositions"}, {"NORMAL", "fieldNormals"}}},
                         {"indices", "fieldIndices"}, {"material", "terrain"}, {"mode", kTriangles}}}}};
    AddBoxMesh(doc, "markerBox", "marker", kUnsignedShort);
    std::vector<std::string> markers;
    for (int i = 0; i < 300; ++i) {
        // Lays the markers out in 20 columns and 15 rows: i = 299 gives x = 18.1 and z = 12.6,
        // still inside the 40 x 32 extent asked of the field.
        const double x = -18 + (i % 20) * 1.9, z = -14 + (i / 20) * 1.9;
        const std::string id = "marker" + std::to_string(i);
        // The added 0.4 is half the marker's height of 0.8, so its base rests at the terrain
        // height under its centre. All the markers share one mesh.
        doc.json["nodes"][id] = {{"meshes", {"markerBox"}},
                                 {"translation", {x, HeightAt(float(x), float(z)) + 0.4, z}},
                                 {"scale", {0.4, 0.8, 0.4}}};
        markers.push_back(id);
    }
    doc.json["nodes"]["field"] = {{"meshes", {"field"}}};
    doc.json["nodes"]["markers"] = {{"children", markers}};
    doc.json["scenes"]["default"] = {{"nodes", {"field", "markers"}}};
    doc.json["scene"] = "default";
    doc.WriteGlb(path.string());
}

// --levels N and --seed S from argv[first] on.
CityOptions CityOptionsFrom(int argc, char** argv, int first)
{
    CityOptions options;
    // Reads name and value in pairs. A name with no value after it is reported in the same way as
    // an unknown one, and an option given twice keeps its last value.
    for (int i = first; i < argc; i += 2) {
        const std::string name = argv[i];
        if (i + 1 >= argc || (name != "--levels" && name != "--seed"))
            throw std::invalid_argument("unknown city option " + name);
        // Text that is no number, or one too large, makes stoul throw, which main reports. The
        // level is compared while still unsigned long, so a negative one, which stoul wraps to a
        // huge value, fails the range check instead of reaching the cast. A seed is cut to its low
        // 32 bits.
        const unsigned long value = std::stoul(argv[i + 1]);
        if (name == "--seed")
            options.seed = static_cast<std::uint32_t>(value);
        else if (value < kCityMinLevels || value > kCityMaxLevels)
            throw std::invalid_argument("--levels must be " + std::to_string(kCityMinLevels) + " to " +
                                        std::to_string(kCityMaxLevels));
        else
            options.levels = static_cast<int>(value);
    }
    return options;
}

} // namespace

} // namespace examples

// Tries each mode in turn and returns from the first that matches. The modes without options need
// an exact argument count, so one with extra arguments falls through to the usage text. A single
// argument that matched no mode is taken as the output folder.
int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    try {
        if (argc == 3 && std::strcmp(argv[1], "--large") == 0) {
            examples::WriteLarge(argv[2]);
            return 0;
        }
        if (argc == 3 && std::strcmp(argv[1], "--tileset") == 0) {
            examples::WriteTilesetExample(argv[2]);
            return 0;
        }
        if (argc == 3 && std::strcmp(argv[1], "--tile-checks") == 0) {
            examples::WriteTileChecks(argv[2]);
            return 0;
        }
        if (argc == 3 && std::strcmp(argv[1], "--tile-readings") == 0) {
            examples::WriteTileReadings(argv[2]);
            return 0;
        }
        // The options start at index 3, after the folder; for --city-files, which takes no folder,
        // they start at index 2.
        if (argc >= 3 && std::strcmp(argv[1], "--city") == 0) {
            examples::WriteCityFolder(argv[2], examples::CityOptionsFrom(argc, argv, 3));
            return 0;
        }
        if (argc >= 2 && std::strcmp(argv[1], "--city-files") == 0) {
            // This has to come before any input or output on the standard streams. It unties them
            // from C stdio, so code serving the requests must not mix the two on standard input or
            // output.
            std::ios::sync_with_stdio(false);
            examples::ServeCityFiles(examples::CityOptionsFrom(argc, argv, 2), std::cin, std::cout);
            return 0;
        }
        if (argc != 2) {
            std::cerr << "usage: vexa-gltf-examples OUTPUT_FOLDER | --large FILE.glb | --tileset FOLDER | --tile-checks FOLDER"
                         " | --tile-readings FOLDER"
                         " | --city FOLDER [--levels N] [--seed S] | --city-files [--levels N] [--seed S]\n";
            return 1;
        }
        const fs::path out = argv[1];
        // The point cloud and the city are written straight into this folder, so it must exist
        // first. Main does not create fixtures itself, so find out which call makes it before
        // reordering the ones below.
        fs::create_directories(out);
        examples::WriteTexturedBox(out / "textured-box");
        examples::WritePointCloud(out / "point-cloud.gltf");
        examples::WriteCity(out / "city.glb");
        examples::WriteFixtures(out / "fixtures");
        examples::WriteMaterialFixtures(out / "fixtures");
        examples::WriteGeometryFixtures(out / "fixtures");
        examples::WriteStateFixtures(out / "fixtures");
        examples::WritePbrSpheres(out / "pbr-spheres.glb");
        examples::WriteAlphaModes(out / "alpha-modes.gltf");
        examples::WriteWebglBox(out / "textured-box-webgl");
        examples::WriteCompressedSpheres(out / "compressed-spheres.glb");
        examples::WriteSkinnedStrip2(out / "fixtures" / "gltf2-skinned-strip.gltf");
        examples::WriteMorphQuad2(out / "fixtures" / "gltf2-morph-quad.gltf");
        examples::WriteSpotLight2(out / "fixtures" / "gltf2-spot-light.gltf");
        examples::WriteTexCoordSets2(out / "fixtures" / "gltf2-texcoord-sets.gltf");
        examples::WriteGpuInstancing2(out / "fixtures" / "gltf2-gpu-instancing.gltf");
        examples::WriteQuantizedQuads2(out / "fixtures" / "gltf2-quantized-quads.gltf");
        examples::WriteMaterialVariants2(out / "fixtures" / "gltf2-material-variants.gltf");
        examples::WriteMaterialSpheres(out / "fixtures");
        return 0;
    } catch (const std::exception& e) {
        // Errors thrown by any mode end here with exit code 1. Files written before the failure
        // are not removed, so an output folder may be left partly filled.
        std::cerr << "vexa-gltf-examples: " << e.what() << "\n";
        return 1;
    }
}
