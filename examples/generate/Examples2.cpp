/*
 * Writes small glTF 2.0 scenes, one per Write function, with each function filling a Document2 of
 * its own, so no state passes between them. Entries are linked by array index, partly through
 * returned values and partly through literals such as material 0 or node 2; where a literal
 * stands, the order of the Push calls is part of the meaning. Root node indices gather in a list
 * that goes to AddScene once the nodes exist, and the document is written last. Shapes, shaders,
 * PNG encoding and the shared scene pieces come from the included helpers.
 */
#include "Examples2.h"

#include "Document2.h"
#include "Parts2.h"
#include "Png.h"
#include "Shaders.h"
#include "Shapes.h"

#include <array>
#include <cmath>

namespace examples {

namespace {

// RGBA: white on the left half with alpha 0.2, orange on the right, opaque.
std::vector<std::uint8_t> HalfClearTexture(int size)
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // For size 16, columns 0 to 7 are white and 8 to 15 orange. Alpha 51 is 0.2 of 255,
            // below the 0.5 cutoff of the mask material in WriteAlphaModes, so the white half is
            // cut away there.
            if (x < size / 2)
                pixels.insert(pixels.end(), {255, 255, 255, 51});
            else
                pixels.insert(pixels.end(), {240, 140, 40, 255});
        }
    return pixels;
}

// An animation of one channel with its one sampler.
void AddAnimation(Document2& doc, const char* name, int input, int output, const char* interpolation, int node,
                  const char* path)
{
    // `input` and `output` are accessor indices for the key times and the key values. The
    // channel's sampler 0 counts within this animation's own samplers, not the document's texture
    // samplers.
    Json sampler = {{"input", input}, {"output", output}, {"interpolation", interpolation}};
    Json target = {{"node", node}, {"path", path}};
    Json channel = {{"sampler", 0}, {"target", target}};
    doc.Push("animations", {{"name", name}, {"samplers", Json::array({sampler})}, {"channels", Json::array({channel})}});
}

} // namespace

// Two rows of five spheres: dielectric above, metal below, roughness rising
// from left to right; seen straight on by an orthographic camera.
void WritePbrSpheres(const std::filesystem::path& path)
{
    Document2 doc;
    Geometry sphere = Sphere(48, 32);
    // Uniform scaling leaves the directions of the normals as they were, so the positions alone
    // change. It must come before Primitive reads the geometry.
    for (float& p : sphere.positions) // radius 1
        p *= 2;
    const double roughness[5] = {0.08, 0.3, 0.5, 0.75, 1.0};
    // One set of accessors that every sphere's primitive shares.
    const Json shared = Primitive(doc, sphere, 0, false);
    Json nodes = Json::array();
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 5; ++column) {
            // The row number doubles as the metallic factor: row 0 gives 0.0 and row 1 gives 1.0.
            const int material = doc.Push("materials", {{"name", "metal" + std::to_string(row) + "_rough" + std::to_string(column)},
                                                        {"pbrMetallicRoughness", {{"baseColorFactor", {0.9, 0.45, 0.2, 1.0}},
                                                                                  {"metallicFactor", double(row)},
                                                                                  {"roughnessFactor", roughness[column]}}}});
            // The copy carries accessor indices, not vertex data, so the ten meshes differ in
            // their material and share one set of vertices.
            Json primitive = shared;
            primitive["material"] = material;
            const int mesh = doc.Push("meshes", {{"primitives", Json::array({primitive})}});
            // Columns stand at x = -4.8, -2.4, 0, 2.4 and 4.8. With radius 1 that leaves gaps of
            // 0.4 between neighbours and 0.5 between the rows, and the group reaches 5.8 to either
            // side and 2.25 up and down.
            nodes.push_back(doc.Push("nodes", {{"name", "sphere_" + std::to_string(row) + "_" + std::to_string(column)},
                                               {"mesh", mesh},
                                               {"translation", {(column - 2) * 2.4, row == 0 ? 1.25 : -1.25, 0.0}}}));
        }
    }
    AddFrontCamera(doc, nodes, 6.4, 4.8);
    AddScene(doc, nodes);
    doc.WriteGlb(path.string());
}

// Three quads with one half-clear texture: OPAQUE, MASK (cut at 0.5) and
// BLEND, the last double-sided and turned to show its back, over a dark
// blue wall.
void WriteAlphaModes(const std::filesystem::path& path)
{
    Document2 doc;
    // Four channels are passed because the alpha values are what tells the three modes apart.
    const int image = doc.AddPngImage(EncodePng(HalfClearTexture(16), 16, 16, 4));
    doc.Push("samplers", {{"magFilter", 9728}, {"minFilter", 9728}, {"wrapS", 33071}, {"wrapT", 33071}});
    doc.Push("textures", {{"source", image}, {"sampler", 0}});
    const Json textured = {{"baseColorTexture", {{"index", 0}}}, {"metallicFactor", 0.0}, {"roughnessFactor", 0.9}};
    // The push order fixes the indices used below: materials 0 to 2 belong to the quads of the
    // loop, and 3 is the wall. A material inserted among them would shift the rest.
    doc.Push("materials", {{"name", "opaque"}, {"pbrMetallicRoughness", textured}});
    doc.Push("materials", {{"name", "mask"}, {"pbrMetallicRoughness", textured}, {"alphaMode", "MASK"}, {"alphaCutoff", 0.5}});
    doc.Push("materials", {{"name", "blend"}, {"pbrMetallicRoughness", textured}, {"alphaMode", "BLEND"}, {"doubleSided", true}});
    doc.Push("materials", {{"name", "wall"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0.05, 0.1, 0.6, 1.0}},
                                                                       {"metallicFactor", 0.0}}}});
    const Geometry quad = Quad();
    Json nodes = Json::array();
    for (int m = 0; m < 3; ++m) {
        const int mesh = doc.Push("meshes", {{"primitives", {Primitive(doc, quad, m, true)}}});
        // The node takes its material's name, and the quads stand at x = -2.4, 0 and 2.4 in
        // material order.
        Json node = {{"name", doc.json["materials"][size_t(m)]["name"]}, {"mesh", mesh},
                     {"translation", {(m - 1) * 2.4, 0.0, 0.0}}};
        // As an x, y, z, w quaternion, (0, 1, 0, 0) is the sine and cosine of 90 degrees, half of
        // the 180-degree turn. The back is drawn because the blend material is double-sided; a
        // single-sided one would be culled.
        if (m == 2) // turned half round about Y: its back faces the camera, mirrored
            node["rotation"] = {0.0, 1.0, 0.0, 0.0};
        nodes.push_back(doc.Push("nodes", node));
    }
    // The wall lies at z = -2, behind the quads at z = 0, so it shows through the cut and the
    // blended halves.
    const int wallMesh = doc.Push("meshes", {{"primitives", {Primitive(doc, quad, 3, false)}}});
    nodes.push_back(doc.Push("nodes", {{"name", "wall"}, {"mesh", wallMesh}, {"translation", {0.0, 0.0, -2.0}},
                                       {"scale", {5.0, 2.0, 1.0}}}));
    AddFrontCamera(doc, nodes, 4.0, 3.0);
    AddScene(doc, nodes);
    // The empty buffer name embeds the bytes, and the image lives in a buffer view, so the result
    // is a single file.
    doc.WriteGltf(path.string(), "");
}

// The textured box of the 1.0 examples again, as glTF 2.0 with
// KHR_techniques_webgl: the same shaders, texture and values, so that it
// renders the same picture.
void WriteWebglBox(const std::filesystem::path& folder)
{
    // The folder must exist before the texture, shader, buffer and .gltf files are written into
    // it.
    std::filesystem::create_directories(folder);
    Document2 doc;
    doc.json["extensionsUsed"] = {"KHR_techniques_webgl"};
    doc.json["extensionsRequired"] = {"KHR_techniques_webgl"};
    const Geometry box = Box();
    std::vector<float> interleaved;
    // Eight floats are laid down per vertex: three of position, three of normal and two of texture
    // coordinates.
    for (size_t v = 0; v < box.positions.size() / 3; ++v) {
        interleaved.insert(interleaved.end(), {box.positions[v * 3], box.positions[v * 3 + 1], box.positions[v * 3 + 2],
                                               box.normals[v * 3], box.normals[v * 3 + 1], box.normals[v * 3 + 2],
                                               box.uvs[v * 2], box.uvs[v * 2 + 1]});
    }
    const size_t vertices = box.positions.size() / 3;
    // The stride of 32 is 8 floats of 4 bytes. The three accessors read this one view at offsets
    // 0, 12 and 24, so a change to the order or number of floats above must be matched in the
    // stride and the offsets.
    const int view = doc.AddView(interleaved.data(), interleaved.size() * sizeof(float), kArrayBuffer, 32);
    const int positions = doc.AddAccessor(view, kFloat, vertices, "VEC3", 0);
    // AddAccessor computes no bounds, unlike AddFloats, yet glTF requires them for POSITION. These
    // literals have to agree with the corners that Box returns.
    doc.json["accessors"][size_t(positions)]["min"] = {-0.5, -0.5, -0.5};
    doc.json["accessors"][size_t(positions)]["max"] = {0.5, 0.5, 0.5};
    const int normals = doc.AddAccessor(view, kFloat, vertices, "VEC3", 12);
    const int uvs = doc.AddAccessor(view, kFloat, vertices, "VEC2", 24);
    // Indices get a view of their own, since a view has one target and index data needs a
    // different one from vertex data.
    const int indices = doc.AddIndices(box.indices, kUnsignedShort);
    // The image is referenced by a name relative to the .gltf, so the PNG is saved beside it under
    // the same name. It is the first image, hence the literal source 0 in the texture below.
    doc.Push("images", {{"uri", "checker.png"}});
    WriteFile((folder / "checker.png").string(), EncodePng(CheckerTexture(64), 64, 64));
    doc.Push("samplers", {{"magFilter", 9728}, {"minFilter", 9987}, {"wrapS", 10497}, {"wrapT", 10497}});
    doc.Push("textures", {{"source", 0}, {"sampler", 0}});
    // These file names must equal the shader uris in the extension block that follows.
    WriteFile((folder / "lit-texture.vert").string(), std::string(kTexturedVertex));
    WriteFile((folder / "lit-texture.frag").string(), std::string(kTexturedFragment));
    // Indices run within the extension: the technique names program 0, which names shaders 0 and
    // 1. The attribute and uniform keys have to match the variable names in the shader sources.
    // Uniforms with a semantic are filled by the renderer from the node and camera, those with a
    // value are constants, and u_diffuse has neither, so the material must supply it.
    doc.json["extensions"]["KHR_techniques_webgl"] = {
        {"shaders", {{{"type", 35633}, {"uri", "lit-texture.vert"}}, {{"type", 35632}, {"uri", "lit-texture.frag"}}}},
        {"programs", {{{"vertexShader", 0}, {"fragmentShader", 1}}}},
        {"techniques",
         {{{"program", 0},
           {"attributes", {{"a_position", {{"semantic", "POSITION"}}}, {"a_normal", {{"semantic", "NORMAL"}}},
                           {"a_texcoord0", {{"semantic", "TEXCOORD_0"}}}}},
           {"uniforms", {{"u_modelViewMatrix", {{"type", 35676}, {"semantic", "MODELVIEW"}}},
                         {"u_projectionMatrix", {{"type", 35676}, {"semantic", "PROJECTION"}}},
                         {"u_normalMatrix", {{"type", 35675}, {"semantic", "MODELVIEWINVERSETRANSPOSE"}}},
                         {"u_lightDirection", {{"type", 35665}, {"value", {0.35, 0.6, 0.72}}}},
                         {"u_alpha", {{"type", 5126}, {"value", 1.0}}},
                         {"u_diffuse", {{"type", 35678}}}}}}}}};
    // The value for u_diffuse is a texture info object holding an index, here texture 0, as glTF
    // 2.0 refers to textures.
    doc.Push("materials", {{"name", "Checker"},
                           {"extensions", {{"KHR_techniques_webgl", {{"technique", 0},
                                                                      {"values", {{"u_diffuse", {{"index", 0}}}}}}}}}});
    const Json primitive = {{"attributes", {{"POSITION", positions}, {"NORMAL", normals}, {"TEXCOORD_0", uvs}}},
                            {"indices", indices}, {"material", 0}, {"mode", kTriangles}};
    doc.Push("meshes", {{"name", "Box"}, {"primitives", Json::array({primitive})}});
    // A quaternion takes half the angle, hence 360 instead of 180 in the conversion: -15 degrees
    // gives -0.1309 radians, so y is about -0.1305 and w about 0.9914.
    const double half = -15 * M_PI / 360.0;
    Json nodes = {doc.Push("nodes", {{"name", "box"}, {"mesh", 0}, {"rotation", {0.0, std::sin(half), 0.0, std::cos(half)}}})};
    AddScene(doc, nodes);
    // WriteGltf stores just the uri when one is given, so the bytes are saved here, after the last
    // accessor was added, under the name passed below.
    WriteFile((folder / "textured-box-webgl.bin").string(), doc.Buffer());
    doc.WriteGltf((folder / "textured-box-webgl.gltf").string(), "textured-box-webgl.bin");
}

// A strip of two bones seen straight on by an orthographic camera: the hip
// at the origin, the knee at (0, 1, 0), the tip at (0, 1.8, 0). The knee
// turns 90 degrees about Z over the first second, by a CUBICSPLINE channel
// whose tangents are zero (an ease in and out).
void WriteSkinnedStrip2(const std::filesystem::path& path)
{
    Document2 doc;
    const float rows[5] = {0.0f, 0.5f, 1.0f, 1.4f, 1.8f};
    std::vector<float> positions, weights;
    std::vector<std::uint8_t> joints;
    std::vector<std::uint32_t> indices;
    for (int r = 0; r < 5; ++r) {
        // The rows at 0 and 0.5 follow the hip, those at 1.4 and 1.8 the knee, and the row at 1.0
        // takes half of each so that the bend is shared. The limits 0.9 and 1.1 bracket 1.0, which
        // avoids an exact float comparison.
        const float knee = rows[r] < 0.9f ? 0.0f : rows[r] < 1.1f ? 0.5f : 1.0f;
        for (float x : {-0.2f, 0.2f}) {
            positions.insert(positions.end(), {x, rows[r], 0.0f});
            // Joint numbers index the skin's joint list, not the nodes: 0 is the hip and 1 the
            // knee. Each vertex names both bones, and the weights, which add up to 1, decide
            // between them.
            joints.insert(joints.end(), {0, 1, 0, 0});
            weights.insert(weights.end(), {1 - knee, knee, 0, 0});
        }
        if (r > 0) {
            // Row r owns vertices 2r (left) and 2r + 1 (right), and `b` is the left vertex of the
            // row below. For r = 1 the triangles are 0, 1, 3 and 0, 3, 2, both counter-clockwise
            // from the front.
            const std::uint32_t b = std::uint32_t(r - 1) * 2;
            indices.insert(indices.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
        }
    }
    std::vector<float> frontNormals;
    for (size_t v = 0; v < positions.size() / 3; ++v)
        frontNormals.insert(frontNormals.end(), {0, 0, 1});
    // Joints are bytes, so they go through AddView and AddAccessor instead of AddFloats. Four of
    // them fill 4 bytes per vertex, which keeps the elements aligned without a stride.
    const int jointView = doc.AddView(joints.data(), joints.size(), kArrayBuffer);
    const Json attributes = {{"POSITION", doc.AddFloats(positions, "VEC3")},
                             {"NORMAL", doc.AddFloats(frontNormals, "VEC3")},
                             {"JOINTS_0", doc.AddAccessor(jointView, kUnsignedByte, joints.size() / 4, "VEC4")},
                             {"WEIGHTS_0", doc.AddFloats(weights, "VEC4")}};
    doc.Push("materials", {{"name", "orange"}, {"doubleSided", true}, {"extensions", {{"KHR_materials_unlit", Json::object()}}},
                           {"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 0.35, 0.05, 1.0}}}}});
    // glTF requires an extension to be listed here when anything in the file uses it.
    doc.json["extensionsUsed"] = {"KHR_materials_unlit"};
    doc.Push("meshes", {{"name", "strip"},
                        {"primitives", Json::array({{{"attributes", attributes},
                                                     {"indices", doc.AddIndices(indices, kUnsignedShort)},
                                                     {"material", 0}}})}});
    // Matrices are stored column by column, so the last four numbers hold the translation. The hip
    // sits at the origin and needs the identity; the knee's matrix moves by -1 in y, taking a
    // vertex at height 1.4 to 0.4 in the knee's own space.
    const std::vector<float> inverseBinds = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,
                                             1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1};
    // Joints 1 and 2 are the hip and knee nodes pushed just below, after the strip as node 0.
    // Their order must match the inverse bind matrices and the numbers in JOINTS_0, so neither the
    // nodes nor this list can be reordered alone.
    doc.Push("skins", {{"joints", {1, 2}}, {"skeleton", 1}, {"inverseBindMatrices", doc.AddFloats(inverseBinds, "MAT4")}});
    doc.Push("nodes", {{"name", "strip"}, {"mesh", 0}, {"skin", 0}});
    doc.Push("nodes", {{"name", "hip"}, {"children", {2}}});
    doc.Push("nodes", {{"name", "knee"}, {"translation", {0.0, 1.0, 0.0}}});
    // The sine and cosine of 45 degrees are both 0.7071, so this one number serves as z and w of a
    // 90-degree turn about Z.
    const double half = std::sqrt(0.5);
    // Two keys with three VEC4 entries apiece make 24 floats, which AddFloats counts as 6
    // elements, three for each time as CUBICSPLINE demands.
    const std::vector<float> times = {0, 1};
    // In-tangent, value, out-tangent for each key.
    const std::vector<float> rotations = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0,
                                          0, 0, 0, 0, 0, 0, float(half), float(half), 0, 0, 0, 0};
    // Node 2 is the knee. With zero tangents the curve passes the mean of both values at 0.5
    // seconds, about (0, 0, 0.354, 0.854), which normalizes to a turn of 45 degrees.
    AddAnimation(doc, "bend", doc.AddFloats(times, "SCALAR"), doc.AddFloats(rotations, "VEC4"), "CUBICSPLINE", 2,
                 "rotation");
    // The roots are the strip and the hip; the knee is left out because it already hangs below the
    // hip.
    Json nodes = {0, 1};
    doc.Push("cameras", {{"type", "orthographic"},
                         {"orthographic", {{"xmag", 2.0}, {"ymag", 1.5}, {"znear", 0.1}, {"zfar", 100.0}}}});
    // A height of 0.9 is the middle of the 1.8 tall strip, and ymag 1.5 shows y from -0.6 to 2.4.
    // The bent tip ends at (-0.8, 1, 0), inside the width of 2 to either side.
    nodes.push_back(doc.Push("nodes", {{"name", "front"}, {"camera", 0}, {"translation", {0.0, 0.9, 10.0}}}));
    AddScene(doc, nodes);
    doc.WriteGltf(path.string(), "");
}

// A unit quad whose morph target lifts its top edge by one: the target's
// displacements are a sparse accessor (two of four vertices, no buffer
// view); the weight rises from 0 to 1 over the first second (LINEAR).
void WriteMorphQuad2(const std::filesystem::path& path)
{
    Document2 doc;
    const Geometry quad = Quad();
    // Vertices 2 and 3 have to be the top edge in the order Quad returns them. Sparse indices must
    // also rise strictly, and each takes one displacement of (0, 1, 0) from `lift`.
    const std::vector<std::uint16_t> moved = {2, 3};
    const std::vector<float> lift = {0, 1, 0, 0, 1, 0};
    // Target 0 leaves the property out of both views, as glTF wants for sparse indices and values,
    // which are not vertex attributes themselves.
    const int movedView = doc.AddView(moved.data(), moved.size() * 2, 0);
    const int liftView = doc.AddView(lift.data(), lift.size() * 4, 0);
    // This entry is pushed by hand because AddAccessor writes a buffer view into whatever it adds.
    // Without one, the four elements start as zeros and the sparse part replaces two, so vertices
    // 0 and 1 stay put. The bounds cover the untouched zeros as well as the lifted values.
    const int target = doc.Push("accessors", {{"componentType", kFloat}, {"count", 4}, {"type", "VEC3"},
                                              {"min", {0.0, 0.0, 0.0}}, {"max", {0.0, 1.0, 0.0}},
                                              {"sparse", {{"count", 2},
                                                          {"indices", {{"bufferView", movedView}, {"componentType", kUnsignedShort}}},
                                                          {"values", {{"bufferView", liftView}}}}}});
    Json primitive = Primitive(doc, quad, 0, false);
    primitive["targets"] = {{{"POSITION", target}}};
    doc.Push("materials", {{"name", "green"}, {"extensions", {{"KHR_materials_unlit", Json::object()}}},
                           {"pbrMetallicRoughness", {{"baseColorFactor", {0.1, 0.8, 0.2, 1.0}}}}});
    doc.json["extensionsUsed"] = {"KHR_materials_unlit"};
    // One morph target needs one weight. At 0.0 the quad rests in its flat shape wherever the
    // animation is not played.
    doc.Push("meshes", {{"name", "quad"}, {"primitives", Json::array({primitive})}, {"weights", {0.0}}});
    doc.Push("nodes", {{"name", "quad"}, {"mesh", 0}});
    const std::vector<float> times = {0, 1}, values = {0, 1};
    // Node 0 is the quad. A single target means one output number per key, so at 0.25 seconds the
    // weight is 0.25 and the top edge has risen by 0.25.
    AddAnimation(doc, "lift", doc.AddFloats(times, "SCALAR"), doc.AddFloats(values, "SCALAR"), "LINEAR", 0, "weights");
    Json nodes = {0};
    doc.Push("cameras", {{"type", "orthographic"},
                         {"orthographic", {{"xmag", 8.0 / 3.0}, {"ymag", 2.0}, {"znear", 0.1}, {"zfar", 100.0}}}});
    // The camera is raised by 0.5, half of the lift, and ymag 2 shows y from -1.5 to 2.5.
    nodes.push_back(doc.Push("nodes", {{"name", "front"}, {"camera", 0}, {"translation", {0.0, 0.5, 10.0}}}));
    AddScene(doc, nodes);
    doc.WriteGltf(path.string(), "");
}

// A white wall facing an orthographic camera, lit by one spot light of the
// file from in front of its left half; the right half gets no light at all
// (a file with lights of its own gets none of the viewer's).
void WriteSpotLight2(const std::filesystem::path& path)
{
    Document2 doc;
    doc.json["extensionsUsed"] = {"KHR_lights_punctual"};
    // The light is defined once at the top level, and a node places it by index. Cone angles are
    // radians from the axis: full strength up to 0.3, fading to nothing at 0.4. From 3 units away
    // the outer cone has a radius of 3 * tan(0.4), about 1.27, on the wall.
    doc.json["extensions"]["KHR_lights_punctual"] = {
        {"lights", {{{"type", "spot"}, {"color", {1.0, 0.9, 0.8}}, {"intensity", 60.0},
                     {"spot", {{"innerConeAngle", 0.3}, {"outerConeAngle", 0.4}}}}}}};
    doc.Push("materials", {{"name", "wall"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0.8, 0.8, 0.8, 1.0}},
                                                                       {"metallicFactor", 0.0}, {"roughnessFactor", 1.0}}}});
    doc.Push("meshes", {{"primitives", Json::array({Primitive(doc, Quad(), 0, false)})}});
    // A punctual spot light shines along its node's -Z axis, so the unrotated node at z = 3 faces
    // the wall at z = 0. Centred on x = -1.5, the light covers about -2.77 to -0.23 and stops
    // short of the right half.
    Json nodes = {doc.Push("nodes", {{"name", "wall"}, {"mesh", 0}, {"scale", {4.0, 3.0, 1.0}}}),
                  doc.Push("nodes", {{"name", "spot"}, {"translation", {-1.5, 0.0, 3.0}},
                                     {"extensions", {{"KHR_lights_punctual", {{"light", 0}}}}}})};
    doc.Push("cameras", {{"type", "orthographic"},
                         {"orthographic", {{"xmag", 8.0 / 3.0}, {"ymag", 2.0}, {"znear", 0.1}, {"zfar", 100.0}}}});
    nodes.push_back(doc.Push("nodes", {{"name", "front"}, {"camera", 0}, {"translation", {0.0, 0.0, 10.0}}}));
    AddScene(doc, nodes);
    doc.WriteGltf(path.string(), "");
}

// Two quads whose base colour reads TEXCOORD_0 and whose emissive texture
// reads TEXCOORD_2, the left one by its texCoord, the right one by
// KHR_texture_transform's texCoord over a texCoord of 1. TEXCOORD_2 is
// TEXCOORD_0 with u and v swapped and TEXCOORD_1 a constant, so the base
// colour is light on the left half of each quad and the green glow of the
// emissive texture lies on the bottom half; read from another set, it
// would fall elsewhere.
void WriteTexCoordSets2(const std::filesystem::path& path)
{
    Document2 doc;
    doc.json["extensionsUsed"] = {"KHR_texture_transform"};
    // Both conditionals yield the same array itself, not a copy, so begin and end belong together.
    // Three bytes per pixel match the encoder call without a channel count.
    auto halves = [](std::array<std::uint8_t, 3> left, std::array<std::uint8_t, 3> right) {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                pixels.insert(pixels.end(), (x < 2 ? left : right).begin(), (x < 2 ? left : right).end());
        return EncodePng(pixels, 4, 4);
    };
    doc.Push("samplers", {{"magFilter", 9728}, {"minFilter", 9728}, {"wrapS", 33071}, {"wrapT", 33071}});
    // The base colour must be texture 0 and the emissive one texture 1, as the materials name them
    // by number.
    doc.Push("textures", {{"source", doc.AddPngImage(halves({200, 200, 200}, {40, 40, 40}))}, {"sampler", 0}});
    doc.Push("textures", {{"source", doc.AddPngImage(halves({0, 0, 0}, {0, 255, 0}))}, {"sampler", 0}});
    // In the second entry the extension's texCoord overrides the outer one. A renderer that
    // ignored it would read the constant (0.75, 0.25), which lies in the green half, and the whole
    // quad would glow.
    const Json emissiveUses[2] = {
        {{"index", 1}, {"texCoord", 2}},
        {{"index", 1}, {"texCoord", 1}, {"extensions", {{"KHR_texture_transform", {{"texCoord", 2}}}}}}};
    const Geometry quad = Quad();
    std::vector<float> constant, swapped;
    // The list holds u, v pairs, so a step of 2 yields one entry per vertex in both new sets,
    // keeping their counts equal to that of the positions.
    for (size_t v = 0; v < quad.uvs.size(); v += 2) {
        constant.insert(constant.end(), {0.75f, 0.25f});
        swapped.insert(swapped.end(), {quad.uvs[v + 1], quad.uvs[v]});
    }
    Json primitive = Primitive(doc, quad, 0, true);
    primitive["attributes"]["TEXCOORD_1"] = doc.AddFloats(constant, "VEC2");
    primitive["attributes"]["TEXCOORD_2"] = doc.AddFloats(swapped, "VEC2");
    Json nodes = Json::array();
    for (int m = 0; m < 2; ++m) {
        // The emissive factor must be given, because its default of zero would black out the
        // texture. One material is pushed per pass, so `m` is also its index.
        doc.Push("materials", {{"name", m == 0 ? "texcoord" : "transform-texcoord"},
                               {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}, {"texCoord", 0}}},
                                                         {"metallicFactor", 0.0}, {"roughnessFactor", 1.0}}},
                               {"emissiveTexture", emissiveUses[m]},
                               {"emissiveFactor", {1.0, 1.0, 1.0}}});
        // The primitive is changed in place and copied into the mesh, so both meshes share their
        // accessors and differ in material.
        primitive["material"] = m;
        const int mesh = doc.Push("meshes", {{"primitives", Json::array({primitive})}});
        nodes.push_back(doc.Push("nodes", {{"name", m == 0 ? "left" : "right"}, {"mesh", mesh},
                                           {"translation", {m == 0 ? -1.2 : 1.2, 0.0, 0.0}}}));
    }
    AddFrontCamera(doc, nodes, 3.2, 2.4);
    AddScene(doc, nodes);
    doc.WriteGltf(path.string(), "");
}

} // namespace examples
