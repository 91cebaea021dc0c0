/*
 * Builds two sets of sample 3D Tiles data and writes them to disk: a small tileset that mixes
 * b3dm, i3dm, pnts and cmpt tiles, and a few separate files that each exercise one reading path.
 * The helpers assemble a glTF document or feature and batch tables in memory and return finished
 * bytes or JSON; the two functions at the end choose the scene data and write the files. Content
 * is found by relative URI, so the names in the JSON and in the composite's instanced tile must
 * match the file names written beside them. Model geometry is Y up while tile coordinates are Z
 * up, so a glTF z becomes a tileset -y.
 */
#include "TilesetExample.h"

#include "BatchedBlocks.h"
#include "Document.h"
#include "Shaders.h"
#include "Shapes.h"
#include "TileFiles.h"
#include "TileShaders.h"
#include "LitTechnique.h"

#include <cmath>

namespace examples {

namespace {

// A cone of eight faces on the ground plane, radius 1, from height `base` to `top`.
void AddCone(Document& doc, const std::string& id, float base, float top)
{
    // Vertices are not shared between faces, so each face keeps its own flat normal: 8 faces give
    // 24 vertices and the indices 0 to 23. No base is added, so the cone is open underneath.
    std::vector<float> positions, normals;
    std::vector<std::uint32_t> indices;
    const int sides = 8;
    for (int s = 0; s < sides; ++s) {
        const float a0 = float(2 * M_PI * s / sides), a1 = float(2 * M_PI * (s + 1) / sides);
        const float p[3][3] = {{std::cos(a1), base, -std::sin(a1)}, {std::cos(a0), base, -std::sin(a0)}, {0, top, 0}};
        // Counter-clockwise seen from outside: the face normal points away from the axis.
        const float e1[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
        const float e2[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        // The cross product of the two edges gives the face normal, with a sign that depends on
        // the winding of p.
        float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        // The middle of the base edge, taken in x and z, stands for the outward direction, as the
        // axis runs through x = z = 0. A negative dot product with it means the normal points
        // inward.
        const float mid[2] = {(p[0][0] + p[1][0]) / 2, (p[0][2] + p[1][2]) / 2};
        const bool inward = n[0] * mid[0] + n[2] * mid[1] < 0;
        // Swapping the two base corners reverses the winding, and the normal is negated with it so
        // that both stay in agreement. For the first face of a cone with top above base the raw
        // normal has negative x and positive z while the edge lies at x 0.85, z -0.35, so the
        // order becomes 1, 0, 2.
        const int order[3] = {inward ? 1 : 0, inward ? 0 : 1, 2};
        if (inward)
            for (float& c : n)
                c = -c;
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (int v : order) {
            positions.insert(positions.end(), {p[v][0], p[v][1], p[v][2]});
            normals.insert(normals.end(), {n[0] / length, n[1] / length, n[2] / length});
            // The size before the push is the new vertex's own number, so the indices simply count
            // up.
            indices.push_back(static_cast<std::uint32_t>(indices.size()));
        }
    }
    doc.AddFloats(id + "Positions", positions, "VEC3");
    doc.AddFloats(id + "Normals", normals, "VEC3");
    doc.AddIndices(id + "Indices", indices, kUnsignedShort);
}

// A tree: a brown trunk and a green cone, Y up, standing on the origin.
Document TreeDocument()
{
    Document doc(true);
    doc.json["extensionsUsed"] = {"KHR_binary_glTF"};
    doc.AddShader("litVS", kVertexShader, kLitVertex, "");
    doc.AddShader("litFS", kFragmentShader, kLitFragment, "");
    doc.json["programs"]["lit"] = {{"attributes", {"a_position", "a_normal"}}, {"vertexShader", "litVS"},
                                   {"fragmentShader", "litFS"}};
    // The shared lit parameters and uniforms are extended by two entries each. A uniform names a
    // parameter, and the parameter holds the type and default value, so both halves are needed for
    // a value to reach the shader.
    Json parameters = LitParameters();
    parameters["diffuse"] = {{"type", kVec4}, {"value", {0.8, 0.8, 0.8, 1.0}}};
    parameters["alpha"] = {{"type", kFloatType}, {"value", 1.0}};
    Json uniforms = LitUniforms();
    uniforms["u_diffuse"] = "diffuse";
    uniforms["u_alpha"] = "alpha";
    // Back faces are culled, so the winding chosen in AddCone decides whether the crown is visible
    // from outside. The attributes refer to the parameters "position" and "normal", which have to
    // come from LitParameters.
    doc.json["techniques"]["lit"] = {{"program", "lit"},
                                     {"parameters", parameters},
                                     {"attributes", {{"a_position", "position"}, {"a_normal", "normal"}}},
                                     {"uniforms", uniforms},
                                     {"states", {{"enable", {kDepthTest, kCullFace}}}}};
    // Both materials share one technique and override only its diffuse value; alpha keeps the
    // technique's default of 1.
    doc.json["materials"]["bark"] = {{"technique", "lit"}, {"values", {{"diffuse", {0.45, 0.3, 0.15, 1.0}}}}};
    doc.json["materials"]["leaves"] = {{"technique", "lit"}, {"values", {{"diffuse", {0.2, 0.62, 0.25, 1.0}}}}};
    const Geometry box = Box();
    std::vector<float> trunk = box.positions;
    // The box is narrowed to 0.3 in x and z and raised by 0.5 in y. Its normals are reused
    // unchanged, since scaling along the axes does not turn faces that are square to them.
    for (size_t v = 0; v < trunk.size(); v += 3) {
        trunk[v] *= 0.3f;
        trunk[v + 1] = (trunk[v + 1] + 0.5f) * 1.0f;
        trunk[v + 2] *= 0.3f;
    }
    doc.AddFloats("trunkPositions", trunk, "VEC3");
    doc.AddFloats("trunkNormals", box.normals, "VEC3");
    doc.AddIndices("trunkIndices", box.indices, kUnsignedShort);
    // The crown starts at 0.8, below the trunk's top at 1, so the two overlap and no gap shows
    // through the open base.
    AddCone(doc, "crown", 0.8f, 3.0f);
    doc.json["meshes"]["tree"] = {
        {"primitives",
         {{{"attributes", {{"POSITION", "trunkPositions"}, {"NORMAL", "trunkNormals"}}},
           {"indices", "trunkIndices"}, {"material", "bark"}, {"mode", kTriangles}},
          {{"attributes", {{"POSITION", "crownPositions"}, {"NORMAL", "crownNormals"}}},
           {"indices", "crownIndices"}, {"material", "leaves"}, {"mode", kTriangles}}}}};
    doc.json["nodes"]["tree"] = {{"meshes", {"tree"}}};
    doc.json["scenes"]["default"] = {{"nodes", {"tree"}}};
    doc.json["scene"] = "default";
    return doc;
}

// One placed tree. Width scales both horizontal axes of the model and height its up axis, as
// factors and not metres: the unscaled tree is 3 units tall.
struct TreeInstance {
    float x, y, z;    // tile frame, Z up
    float heading;    // radians about the up axis
    float width, height;
};

// Packs each unit vector into 16-bit octahedral components over the full range 0 to 65535. The
// size handed to AddBinary is in bytes, hence the doubling of the element count.
void AddOct32(Table& features, const char* name, const std::vector<std::array<float, 3>>& directions)
{
    std::vector<std::uint16_t> encoded;
    for (const auto& d : directions)
        for (std::uint32_t c : OctEncode(d[0], d[1], d[2], 65535))
            encoded.push_back(static_cast<std::uint16_t>(c));
    features.AddBinary(name, encoded.data(), encoded.size() * 2, 2);
}

// Trees placed by plain positions, oct-encoded up and right vectors and
// non-uniform scales, one feature each.
Bytes TreesI3dm(const std::vector<TreeInstance>& trees, const std::array<float, 3>& rtc, const Bytes& glb)
{
    Table features;
    features.json["INSTANCES_LENGTH"] = trees.size();
    // A reader adds this centre back to each position, so the loop below must subtract the same
    // value. With a centre of 1, a tree at x = -6 is stored as -7.
    features.json["RTC_CENTER"] = {rtc[0], rtc[1], rtc[2]};
    std::vector<float> positions, scales;
    std::vector<std::array<float, 3>> up, right;
    std::vector<std::uint16_t> ids;
    for (size_t i = 0; i < trees.size(); ++i) {
        const TreeInstance& t = trees[i];
        positions.insert(positions.end(), {t.x - rtc[0], t.y - rtc[1], t.z - rtc[2]});
        up.push_back({0, 0, 1});
        // Up is fixed at +Z, so the right vector alone carries the heading. It lies in the ground
        // plane and stays perpendicular to up, as an instance's axes must.
        right.push_back({std::cos(t.heading), std::sin(t.heading), 0});
        // The scale follows the model's own axes, where Y is up, so the height goes in the middle
        // although the positions are Z up.
        scales.insert(scales.end(), {t.width, t.height, t.width});
        // Ids are 16 bits wide, so beyond 65536 trees they would wrap and several trees would
        // share a feature.
        ids.push_back(static_cast<std::uint16_t>(i));
    }
    features.AddBinary("POSITION", positions.data(), positions.size() * 4, 4);
    AddOct32(features, "NORMAL_UP_OCT32P", up);
    AddOct32(features, "NORMAL_RIGHT_OCT32P", right);
    features.AddBinary("SCALE_NON_UNIFORM", scales.data(), scales.size() * 4, 4);
    features.AddBinary("BATCH_ID", ids.data(), ids.size() * 2, 2);
    Table batch;
    // One species per tree, in the order of the ids, so that a batch id indexes straight into the
    // array. Trees 0, 3, 6 and so on are firs.
    for (size_t i = 0; i < trees.size(); ++i)
        batch.json["species"].push_back(i % 3 == 0 ? "fir" : "spruce");
    // The final 1 marks the payload as an embedded binary glTF; ParkTreesI3dm passes 0 for a
    // payload that is a URI.
    return I3dm(features, batch, glb, 1);
}

// A few trees by quantized positions, plain up and right vectors and a
// uniform scale, the glTF named by URI.
Bytes ParkTreesI3dm(const std::string& uri)
{
    const float places[4][2] = {{-5, -5}, {5, -5}, {-5, 5}, {5, 5}};
    Table features;
    features.json["INSTANCES_LENGTH"] = 4;
    // A stored value q decodes to offset + q / 65535 * scale, so x and y cover -6 to 6. The
    // constants in the loop below must change together with these two entries.
    features.json["QUANTIZED_VOLUME_OFFSET"] = {-6.0, -6.0, 0.0};
    features.json["QUANTIZED_VOLUME_SCALE"] = {12.0, 12.0, 1.0};
    std::vector<std::uint16_t> quantized;
    std::vector<float> up, right, scale;
    for (int i = 0; i < 4; ++i) {
        // For -5 this gives (1 / 12) * 65535 = 5461.25, stored as 5461, which decodes to about
        // -5.00005. Places outside -6 to 6 would not fit the 16 bits.
        for (float c : {places[i][0], places[i][1]})
            quantized.push_back(static_cast<std::uint16_t>(std::lround((c + 6.0f) / 12.0f * 65535.0f)));
        quantized.push_back(0);
        up.insert(up.end(), {0, 0, 1});
        right.insert(right.end(), {1, 0, 0});
        // The four trees grow from 0.7 to 1.15 in steps of 0.15, so each shows a different uniform
        // scale.
        scale.push_back(0.7f + 0.15f * float(i));
    }
    features.AddBinary("POSITION_QUANTIZED", quantized.data(), quantized.size() * 2, 2);
    features.AddBinary("NORMAL_UP", up.data(), up.size() * 4, 4);
    features.AddBinary("NORMAL_RIGHT", right.data(), right.size() * 4, 4);
    features.AddBinary("SCALE", scale.data(), scale.size() * 4, 4);
    // The payload is the bare text of the URI with no terminating zero. It is relative, so the
    // named glTF has to lie in the folder of the tile that holds these bytes.
    Bytes payload(uri.begin(), uri.end());
    return I3dm(features, Table(), payload, 0);
}

// Packs a colour into 16 bits: red in the top five, green in the middle six, blue in the low five.
// Channels are clamped to 0 to 1 first, since a larger value would spill into its neighbour's
// bits. For example 0.85, 0.3, 0.25 rounds to 26, 19, 8 and packs to 0xD268.
std::uint16_t Rgb565(float r, float g, float b)
{
    auto q = [](float c, int max) { return static_cast<unsigned>(std::lround(std::fmin(1.0f, std::fmax(0.0f, c)) * max)); };
    return static_cast<std::uint16_t>(q(r, 31) << 11 | q(g, 63) << 5 | q(b, 31));
}

// A rolling sheet of points over 16 x 16 m: quantized positions, RGB565
// colours by quadrant, oct-encoded normals, a feature per quadrant.
Bytes TerrainPnts()
{
    const int side = 60;
    const float size = 16, low = 0.2f, range = 1.2f;
    Table features;
    features.json["POINTS_LENGTH"] = side * side;
    features.json["RTC_CENTER"] = {0.5, 0.5, 0.0};
    // The offset is the sheet's corner at -8 less the RTC centre's 0.5, giving -8.5. Adding the
    // centre on reading brings the points back to -8 to 8, so the quantizing below can work from
    // plain x and y.
    features.json["QUANTIZED_VOLUME_OFFSET"] = {-size / 2 - 0.5, -size / 2 - 0.5, low};
    features.json["QUANTIZED_VOLUME_SCALE"] = {size, size, range};
    // The number of features has to be stated because the points carry batch ids; it matches the
    // four names in the batch table.
    features.json["BATCH_LENGTH"] = 4;
    const std::array<float, 3> tints[4] = {{0.85f, 0.3f, 0.25f}, {0.3f, 0.75f, 0.3f}, {0.3f, 0.45f, 0.9f}, {0.9f, 0.8f, 0.3f}};
    std::vector<std::uint16_t> quantized, colours;
    std::vector<std::uint8_t> normals, ids;
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            // Dividing by side - 1 puts points on both edges, at -8 and 8. With 60 per side none
            // falls on zero, so each quadrant gets 30 x 30 points.
            const float x = size * (float(c) / (side - 1) - 0.5f), y = size * (float(r) / (side - 1) - 0.5f);
            // The product of sine and cosine stays within -1 to 1, so z runs from low to low +
            // range, 0.2 to 1.4, which is the span the quantized volume covers.
            const float z = low + range * 0.5f * (1 + std::sin(x * 0.6f) * std::cos(y * 0.5f));
            // Quantized relative to the RTC centre (0.5, 0.5, 0).
            quantized.push_back(static_cast<std::uint16_t>(std::lround((x + size / 2) / size * 65535)));
            quantized.push_back(static_cast<std::uint16_t>(std::lround((y + size / 2) / size * 65535)));
            quantized.push_back(static_cast<std::uint16_t>(std::lround((z - low) / range * 65535)));
            // Numbered 0 to 3 as south-west, south-east, north-west, north-east; the tints and the
            // batch table's names rely on this order.
            const int quadrant = (x < 0 ? 0 : 1) + (y < 0 ? 0 : 2);
            const float shade = 0.7f + 0.3f * (z - low) / range;
            const auto& t = tints[quadrant];
            colours.push_back(Rgb565(t[0] * shade, t[1] * shade, t[2] * shade));
            // dx and dy are the negated slopes of the height function above, so that (dx, dy, 1)
            // is its upward normal once divided by its length. A change to the wave has to be
            // repeated here, or the lighting will not match the surface.
            const float dx = -range * 0.5f * 0.6f * std::cos(x * 0.6f) * std::cos(y * 0.5f);
            const float dy = range * 0.5f * 0.5f * std::sin(x * 0.6f) * std::sin(y * 0.5f);
            const float length = std::sqrt(dx * dx + dy * dy + 1);
            for (std::uint32_t v : OctEncode(dx / length, dy / length, 1 / length, 255))
                normals.push_back(static_cast<std::uint8_t>(v));
            ids.push_back(static_cast<std::uint8_t>(quadrant));
        }
    }
    features.AddBinary("POSITION_QUANTIZED", quantized.data(), quantized.size() * 2, 2);
    features.AddBinary("RGB565", colours.data(), colours.size() * 2, 2);
    features.AddBinary("NORMAL_OCT16P", normals.data(), normals.size(), 1);
    // Batch ids are read as unsigned shorts unless the table says otherwise, so the single-byte
    // type must be declared.
    features.AddBinary("BATCH_ID", ids.data(), ids.size(), 1, {{"componentType", "UNSIGNED_BYTE"}});
    Table batch;
    batch.json["quadrant"] = {"south-west", "south-east", "north-west", "north-east"};
    return Pnts(features, batch);
}

// An axis-aligned bounding box: the centre, then three half-axis vectors. The h values are half
// lengths, so a centre z of 5 with hz 5 spans 0 to 10.
Json Box3(float cx, float cy, float cz, float hx, float hy, float hz)
{
    return {{"box", {cx, cy, cz, hx, 0, 0, 0, hy, 0, 0, 0, hz}}};
}

// The matrix is in column-major order, as tile transforms are, which puts the translation in the
// last four entries.
Json Translate(float x, float y, float z)
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

void WriteJson(const std::filesystem::path& path, const Json& json)
{
    WriteFile(path.string(), json.dump(2) + "\n");
}

const std::array<float, 3> kGrey{0.6f, 0.6f, 0.58f};

// A 2 x 2 m plate on the glTF ground plane with a lamp node half a metre
// above its centre, the lamp bound to the plate's technique.
Bytes LampPlateB3dm()
{
    Document doc(true);
    doc.json["extensionsUsed"] = {"KHR_binary_glTF"};
    doc.AddFloats("positions", {-1, 0, -1, 1, 0, -1, 1, 0, 1, -1, 0, 1}, "VEC3");
    // Both triangles wind counter-clockwise seen from above, from +Y.
    doc.AddIndices("indices", {0, 2, 1, 0, 3, 2}, kUnsignedShort);
    doc.AddShader("lampVS", kVertexShader, kLampVertex, "");
    doc.AddShader("lampFS", kFragmentShader, kLampFragment, "");
    doc.json["programs"]["lamp"] = {{"attributes", {"a_position"}}, {"vertexShader", "lampVS"}, {"fragmentShader", "lampFS"}};
    doc.json["techniques"]["lamp"] = {
        {"program", "lamp"},
        {"parameters",
         {{"position", Param(kVec3, "POSITION")},
          {"modelViewMatrix", Param(kMat4, "MODELVIEW")},
          {"projectionMatrix", Param(kMat4, "PROJECTION")},
          {"lampTransform", {{"type", kMat4}, {"semantic", "MODELVIEW"}, {"node", "lamp"}}}}},
        {"attributes", {{"a_position", "position"}}},
        {"uniforms",
         {{"u_modelViewMatrix", "modelViewMatrix"}, {"u_projectionMatrix", "projectionMatrix"},
          {"u_lampTransform", "lampTransform"}}},
        {"states", {{"enable", {kDepthTest}}}}};
    doc.json["materials"]["plate"] = {{"technique", "lamp"}};
    doc.json["meshes"]["plate"] = {{"primitives", {{{"attributes", {{"POSITION", "positions"}}},
                                                    {"indices", "indices"}, {"material", "plate"}, {"mode", kTriangles}}}}};
    doc.json["nodes"]["plate"] = {{"meshes", {"plate"}}};
    // The lamp has no mesh; the node exists only to give a transform. The farthest plate corner is
    // sqrt(1 + 0.25 + 1) = 1.5 m away, under the shader's limit of 2 m, so the whole plate is
    // green when the lamp's matrix is right.
    doc.json["nodes"]["lamp"] = {{"translation", {0, 0.5, 0}}};
    doc.json["scenes"]["default"] = {{"nodes", {"plate", "lamp"}}};
    doc.json["scene"] = "default";
    Table features;
    // The plate has no batch id attribute, so it declares zero batches.
    features.json["BATCH_LENGTH"] = 0;
    return B3dm(features, Table(), doc.GlbBytes());
}

// Two plates 8 m apart, each a tile placed by its transform.
Json LampsTileset()
{
    // Both tiles use the same content but need their own lamp matrix. If one plate were drawn with
    // the other's, its nearest edge would be 7 m from that lamp and it would turn red.
    Json children = Json::array();
    for (float x : {-4.0f, 4.0f})
        children.push_back({{"boundingVolume", Box3(0, 0, 0.5f, 1.5f, 1.5f, 1)},
                            {"transform", Translate(x, 0, 0)},
                            {"geometricError", 0},
                            {"content", {{"uri", "lamp.b3dm"}}}});
    // The root has no content of its own, so only the two children draw anything. Its half width
    // of 5.5 is the 4 m shift plus a child's half width of 1.5.
    return {{"asset", {{"version", "1.0"}}},
            {"geometricError", 100},
            {"root", {{"boundingVolume", Box3(0, 0, 0.5f, 5.5f, 2, 1)},
                      {"geometricError", 100},
                      {"refine", "REPLACE"},
                      {"children", children}}}};
}

} // namespace

void WriteTilesetExample(const std::filesystem::path& folder)
{
    // Creating the subfolder also creates the folder above it, so both exist before the first
    // write.
    std::filesystem::create_directories(folder / "external");
    // The city block (north-west of the centre in glTF terms: X east, -Z north).
    const std::vector<Block> city = {
        {-4.5f, 4.5f, 5, 5, 4, {0.75f, 0.33f, 0.25f}, "Town hall"},
        {2.0f, 4.5f, 4, 5, 7, {0.85f, 0.78f, 0.45f}, "Library"},
        {-4.5f, -2.0f, 5, 6, 10, {0.9f, 0.12f, 0.1f}, "Red tower"},
        {2.5f, -2.5f, 5, 5, 5, {0.35f, 0.55f, 0.8f}, "Glass office"},
        {5.5f, 1.5f, 2, 2, 2.5f, {0.62f, 0.62f, 0.6f}, "Kiosk"},
    };
    WriteFile((folder / "city.b3dm").string(), BlocksB3dm(city, {1, -1, 0}));
    // The low-detail stand-in for the whole tileset: one block per quarter
    // (the glTF's -Z is the tileset's +Y).
    const std::vector<Block> coarse = {
        {-9, -9, 16, 16, 6, kGrey, "City"},  {9, -9, 16, 16, 2, {0.3f, 0.55f, 0.3f}, "Trees"},
        {-9, 9, 16, 16, 1, {0.55f, 0.5f, 0.4f}, "Terrain"}, {9, 9, 16, 16, 0.5f, kGrey, "Park"},
    };
    WriteFile((folder / "lowres.b3dm").string(), BlocksB3dm(coarse, {0, 0, 0}));

    const Document tree = TreeDocument();
    std::vector<TreeInstance> trees;
    // A 5 x 5 grid from -6 to 6 in steps of 3. Width, height and heading vary by simple formulas
    // of i, so each run gives the same trees.
    for (int i = 0; i < 25; ++i) {
        const float x = -6 + 3.0f * float(i % 5), y = -6 + 3.0f * float(i / 5);
        trees.push_back({x, y, 0, 0.4f * float(i), 0.6f + 0.1f * float(i % 4), 0.7f + 0.12f * float((i * 7) % 5)});
    }
    WriteFile((folder / "trees.i3dm").string(), TreesI3dm(trees, {1, 1, 0}, tree.GlbBytes()));
    WriteFile((folder / "points.pnts").string(), TerrainPnts());

    // The park: a plaza with a fountain and four trees, as one composite.
    const std::vector<Block> plaza = {{0, 0, 15, 15, 0.3f, {0.7f, 0.68f, 0.62f}, "Plaza"},
                                      {0, 0, 2.5f, 2.5f, 1.2f, {0.4f, 0.6f, 0.85f}, "Fountain"}};
    // The same model that trees.i3dm embeds is written as a separate file here, because the
    // instanced tile inside park.cmpt refers to it by this name.
    WriteFile((folder / "tree.glb").string(), tree.GlbBytes());
    WriteFile((folder / "park.cmpt").string(), Cmpt({BlocksB3dm(plaza, {0, 0, 0}), ParkTreesI3dm("tree.glb")}));

    // The external tileset: a gzip-compressed tower in the header layout of
    // the earliest files, and a kiosk in the second early layout.
    Table towerBatch;
    // The braces make an array of one, as a batch table property holds one value per batch. The
    // feature table stays empty, so the count of 1 is passed to B3dm separately.
    towerBatch.json["name"] = {"Tower"};
    const Block tower{0, 0, 1.6f, 1.6f, 14, {0.8f, 0.8f, 0.85f}, "Tower"};
    WriteFile((folder / "external" / "tower.b3dm").string(),
              Gzip(B3dm(Table(), towerBatch, BlocksGlb({tower}), B3dmHeader::Legacy20, 1)));
    Table kioskBatch;
    kioskBatch.json["name"] = {"Ticket booth"};
    const Block kiosk{0, 0, 1.2f, 1.2f, 2, {0.9f, 0.5f, 0.1f}, "Ticket booth"};
    WriteFile((folder / "external" / "kiosk.b3dm").string(),
              B3dm(Table(), kioskBatch, BlocksGlb({kiosk}), B3dmHeader::Legacy24, 1));
    // The kiosk is a child of the tower's tile, and ADD keeps the tower drawn when the kiosk is
    // refined in. Both URIs are relative to the external folder, not to the main tileset.
    const Json external = {
        {"asset", {{"version", "1.0"}}},
        {"geometricError", 5},
        {"root", {{"boundingVolume", {{"sphere", {0, 0, 7, 7.5}}}},
                  {"geometricError", 5},
                  {"refine", "ADD"},
                  {"content", {{"uri", "tower.b3dm"}}},
                  {"children", {{{"boundingVolume", Box3(0, 0, 1, 1, 1, 1)},
                                 {"transform", Translate(0, -7.2f, 0)},
                                 {"geometricError", 0},
                                 {"content", {{"uri", "kiosk.b3dm"}}}}}}}}};
    WriteJson(folder / "external" / "tileset.json", external);

    // The first four transforms match the quarters of the low-detail blocks: the city's glTF
    // position (-9, -9) is (-9, 9) here. The trees name their content with the older key "url", so
    // a reader has to accept both keys. The external tileset has no transform and stands at the
    // root's centre.
    const Json children = {
        {{"boundingVolume", Box3(0, 0, 5, 8, 8, 5)}, {"transform", Translate(-9, 9, 0)}, {"geometricError", 0},
         {"content", {{"uri", "city.b3dm"}}}},
        {{"boundingVolume", {{"sphere", {0, 0, 2, 11.5}}}}, {"transform", Translate(9, 9, 0)}, {"geometricError", 0},
         {"content", {{"url", "trees.i3dm"}}}},
        {{"boundingVolume", Box3(0, 0, 1, 8.5, 8.5, 1)}, {"transform", Translate(-9, -9, 0)}, {"geometricError", 0},
         {"content", {{"uri", "points.pnts"}}}},
        {{"boundingVolume", Box3(0, 0, 2, 8, 8, 2)}, {"transform", Translate(9, -9, 0)}, {"geometricError", 0},
         {"content", {{"uri", "park.cmpt"}}}},
        {{"boundingVolume", {{"sphere", {0, 0, 7, 8}}}}, {"geometricError", 5},
         {"content", {{"uri", "external/tileset.json"}}}},
    };
    // Child transforms are applied within the root's, so the city centre ends up at (91, 209, 0).
    // REPLACE means the children take the place of lowres.b3dm, which therefore covers all four
    // quarters.
    const Json tileset = {
        {"asset", {{"version", "1.0"}}},
        {"geometricError", 200},
        {"root", {{"boundingVolume", Box3(0, 0, 7.5f, 18, 18, 7.5f)},
                  {"transform", Translate(100, 200, 0)},
                  {"geometricError", 100},
                  {"refine", "REPLACE"},
                  {"content", {{"uri", "lowres.b3dm"}}},
                  {"children", children}}}};
    WriteJson(folder / "tileset.json", tileset);
}

// Writes standalone files for narrower checks: many instances, 565 colours and a node-bound
// parameter. They are not part of the tileset above.
void WriteTileChecks(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    std::vector<TreeInstance> forest;
    // A 100 x 100 grid with 2 m spacing; the 10000 ids still fit the 16 bits that TreesI3dm gives
    // them.
    for (int i = 0; i < 10000; ++i)
        forest.push_back({float(i % 100) * 2.0f, float(i / 100) * 2.0f, 0, 0.3f * float(i % 7), 0.6f, 0.8f});
    WriteFile((folder / "forest.i3dm").string(), TreesI3dm(forest, {0, 0, 0}, TreeDocument().GlbBytes()));

    const int side = 64;
    // Each channel is either zero or full, so the colours decode without rounding and can be
    // compared exactly.
    const std::uint16_t quadrants[4] = {0xF800, 0x07E0, 0x001F, 0xFFE0}; // red, green, blue, yellow
    Table features;
    features.json["POINTS_LENGTH"] = side * side;
    std::vector<float> positions;
    std::vector<std::uint16_t> colours;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            positions.insert(positions.end(), {float(c) / (side - 1) - 0.5f, float(r) / (side - 1) - 0.5f, 0});
            // The index rises with the column first and then the row: red and green share the half
            // with lower y, blue and yellow the other. Each covers 32 x 32 points.
            colours.push_back(quadrants[(c < side / 2 ? 0 : 1) + (r < side / 2 ? 0 : 2)]);
        }
    features.AddBinary("POSITION", positions.data(), positions.size() * 4, 4);
    features.AddBinary("RGB565", colours.data(), colours.size() * 2, 2);
    WriteFile((folder / "rgb565.pnts").string(), Pnts(features, Table()));

    WriteFile((folder / "lamp.b3dm").string(), LampPlateB3dm());
    // The tileset refers to lamp.b3dm by its bare name, so both files must stay in the same
    // folder.
    WriteJson(folder / "lamps.json", LampsTileset());
}

} // namespace examples
