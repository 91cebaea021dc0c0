// The glTF 1.0 loader on its own: what it reads from .gltf and .glb files,
// and the one-line error it gives for each kind of broken input.
#include "TestFiles.h"

#include "gltf/Accessors.h"
#include "gltf/LoadError.h"
#include "gltf/Loader.h"
#include "gltf/Parameters.h"
#include "gltf/SceneGraph.h"
#include "gltf/Transforms.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace viewertest;
using gltf::LoadModel;

std::string LoadErrorOf(const std::string& path)
{
    try {
        LoadModel(path);
    } catch (const gltf::LoadError& error) {
        return error.what();
    }
    return "(no error)";
}

// The baseline for the tests below: the unchanged triangle loads with no unsupported content. Most
// of the others start from the same model and change a few fields, so a failure here usually
// explains failures there.
TEST(GltfLoader, ReadsTheTriangleModelWithDataUris)
{
    ScratchFolder folder("triangle");
    const gltf::Model model = LoadModel(folder.WriteJson("triangle.gltf", TriangleModel()));
    EXPECT_EQ(model.version, "1.0");
    EXPECT_FALSE(model.binary);
    // Stops the test unless there is exactly one mesh, before the lookups below dereference what
    // Find returns.
    ASSERT_EQ(model.meshes.Size(), 1u);
    const gltf::Accessor& positions = *model.accessors.Find("pos");
    // The accessor's three VEC3 elements come back as one flat list of nine floats. Exact
    // comparison is fine, as 0 and 1 have exact float values.
    EXPECT_EQ(gltf::ReadFloats(model, positions), (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(gltf::ReadIndices(model, *model.accessors.Find("idx")), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_NE(model.shaders.Find("vs")->text.find("a_position"), std::string::npos);
    const gltf::Technique& technique = *model.techniques.Find("flat");
    ASSERT_EQ(technique.uniforms.size(), 3u);
    EXPECT_EQ(technique.states.enable, (std::vector<int>{2929, 2884}));
    EXPECT_EQ(technique.states.cullFace, 1029);  // glTF's default
    EXPECT_EQ(technique.states.frontFace, 2305); // glTF's default
    EXPECT_TRUE(model.unsupported.empty());
}

TEST(GltfLoader, MaterialValuesOverrideTechniqueDefaults)
{
    ScratchFolder folder("values");
    Json j = TriangleModel();
    // "plain" names the technique but gives no values, so a lookup through it can only find what
    // the technique itself provides. "red" uses the same technique with a colour of its own.
    j["materials"]["plain"] = Json::parse(R"({"technique": "flat"})");
    const gltf::Model model = LoadModel(folder.WriteJson("m.gltf", j));
    // The parameter is a reference into the model, so it stays usable only as long as the model
    // lives.
    const gltf::TechniqueParameter& colour = *model.techniques.Find("flat")->Parameter("colour");
    // ParameterValue takes the material's value first: "red" yields its own [1, 0, 0, 1], while
    // "plain" falls back to the technique's [0, 0, 1, 1].
    EXPECT_EQ(*gltf::ParameterValue(*model.materials.Find("red"), colour), Json::parse("[1, 0, 0, 1]"));
    EXPECT_EQ(*gltf::ParameterValue(*model.materials.Find("plain"), colour), Json::parse("[0, 0, 1, 1]"));
    const gltf::TechniqueParameter& modelView = *model.techniques.Find("flat")->Parameter("modelView");
    // Neither the material nor the technique holds a value for this parameter, which
    // ParameterValue reports as a null pointer. A caller has to test for that before
    // dereferencing, as the two lookups above can skip only because a value is known to exist.
    EXPECT_EQ(gltf::ParameterValue(*model.materials.Find("plain"), modelView), nullptr);
}

TEST(GltfLoader, ReadsEveryComponentTypeWithStrides)
{
    ScratchFolder folder("components");
    // One element per type, each at a stride of 16 bytes, two elements.
    struct Case {
        // The glTF component type code that is written into the accessor; it has to agree with the
        // C++ type used to build the element bytes.
        int componentType;
        std::vector<std::uint8_t> element; // two components
        std::vector<float> expected;
    };
    // The component type is taken from the first argument, so the casts in the table below decide
    // how wide an element is. Both arguments need the same type, since the braces refuse a
    // narrowing conversion.
    auto bytesOf = [](auto a, auto b) {
        std::vector<std::uint8_t> out;
        Append(out, std::vector<decltype(a)>{a, b});
        return out;
    };
    // The values are chosen to expose a wrong width or sign: 200 read as a signed byte would be
    // -56, 60000 read as a signed short would be -5536, and 70000 does not fit in 16 bits. All of
    // them are exact in a float, so the results can be compared for equality.
    const std::vector<Case> cases = {
        {5120, bytesOf(std::int8_t(-3), std::int8_t(7)), {-3, 7}},
        {5121, bytesOf(std::uint8_t(200), std::uint8_t(1)), {200, 1}},
        {5122, bytesOf(std::int16_t(-1200), std::int16_t(5)), {-1200, 5}},
        {5123, bytesOf(std::uint16_t(60000), std::uint16_t(2)), {60000, 2}},
        {5125, bytesOf(std::uint32_t(70000), std::uint32_t(9)), {70000, 9}},
        {5126, bytesOf(2.5f, -0.25f), {2.5f, -0.25f}},
    };
    for (const Case& c : cases) {
        // The filler makes a reader that ignores the stride visible. For the unsigned short case
        // the elements lie at bytes 0 to 3 and 16 to 19; a tightly packed read would take the
        // second from bytes 4 to 7 and give 61166 twice instead of 60000 and 2.
        std::vector<std::uint8_t> buffer(32, 0xEE);
        std::copy(c.element.begin(), c.element.end(), buffer.begin());
        std::copy(c.element.begin(), c.element.end(), buffer.begin() + 16);
        Json j = TriangleModel();
        // The 32 bytes hold both elements even at the widest type: the second starts at 16 and
        // takes 8 bytes, ending at 24.
        j["buffers"]["extra"] = {{"uri", DataUri(buffer)}, {"byteLength", 32}};
        j["bufferViews"]["extraView"] = {{"buffer", "extra"}, {"byteLength", 32}};
        j["accessors"]["extra"] = {{"bufferView", "extraView"}, {"componentType", c.componentType},
                                   {"count", 2}, {"type", "VEC2"}, {"byteStride", 16}};
        const gltf::Model model = LoadModel(folder.WriteJson("c.gltf", j));
        // Both elements hold the same bytes, so the expected list is the pair written twice, for
        // example {60000, 2, 60000, 2}.
        std::vector<float> expected = c.expected;
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(gltf::ReadFloats(model, *model.accessors.Find("extra")), expected) << c.componentType;
    }
}

TEST(GltfLoader, ReadsExternalFilesBesideTheModel)
{
    ScratchFolder folder("external");
    Json j = TriangleModel();
    folder.Write("data/tri.bin", TriangleBytes());
    // The file name holds a real space while the URI below spells it %20, so the loader must
    // decode the URI before it opens the file.
    folder.Write("shaders/flat vs.glsl", std::string(kVertexShader));
    j["buffers"]["buf"]["uri"] = "data/tri.bin";
    j["shaders"]["vs"]["uri"] = "shaders/flat%20vs.glsl";
    const gltf::Model model = LoadModel(folder.WriteJson("model.gltf", j));
    // The bytes and the shader text must arrive unaltered from disk, subfolders being resolved
    // from the folder of the model file.
    EXPECT_EQ(model.buffers.Find("buf")->data, TriangleBytes());
    EXPECT_EQ(model.shaders.Find("vs")->text, kVertexShader);
}

TEST(GltfLoader, ReadsBinaryContainerWithEmbeddedImageAndShader)
{
    ScratchFolder folder("glb");
    // The container's body is laid out by hand: 42 bytes of triangle data, then the shader text,
    // then the image. Each offset is the body's size just before the append, so these steps must
    // keep their order.
    std::vector<std::uint8_t> body = TriangleBytes();
    const std::string shader = kFragmentShader;
    const size_t shaderAt = body.size();
    body.insert(body.end(), shader.begin(), shader.end());
    const size_t imageAt = body.size();
    // Four bytes are enough although they make no picture: the loader hands back the encoded
    // bytes, and this test expects exactly these.
    body.insert(body.end(), {0x89, 'P', 'N', 'G'});
    Json j = TriangleModel();
    j["extensionsUsed"] = {"KHR_binary_glTF"};
    // This replaces the whole buffers object, so "buf" is gone and both triangle views have to be
    // pointed at the new buffer. The URI is only a placeholder; the data comes from the
    // container's body.
    j["buffers"] = Json::parse(R"({"binary_glTF": {"uri": "data:,"}})");
    j["bufferViews"]["vertices"]["buffer"] = "binary_glTF";
    j["bufferViews"]["indices"]["buffer"] = "binary_glTF";
    j["bufferViews"]["shaderView"] = {{"buffer", "binary_glTF"}, {"byteOffset", shaderAt}, {"byteLength", shader.size()}};
    j["bufferViews"]["imageView"] = {{"buffer", "binary_glTF"}, {"byteOffset", imageAt}, {"byteLength", 4}};
    // The whole shader entry is replaced, which also drops its former URI, so the text can only
    // come from the buffer view named in the extension.
    j["shaders"]["fs"] = {{"type", 35632}, {"extensions", {{"KHR_binary_glTF", {{"bufferView", "shaderView"}}}}}};
    j["images"]["img"] = {{"extensions", {{"KHR_binary_glTF", {{"bufferView", "imageView"}, {"mimeType", "image/png"}}}}}};
    const gltf::Model model = LoadModel(folder.Write("model.glb", BinaryContainer(j.dump(), body)));
    EXPECT_TRUE(model.binary);
    EXPECT_EQ(model.shaders.Find("fs")->text, shader);
    EXPECT_EQ(model.images.Find("img")->bytes, (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
    // The indices follow the positions in the body, so reading 0, 1, 2 shows that the views' own
    // offsets are applied to it.
    EXPECT_EQ(gltf::ReadIndices(model, *model.accessors.Find("idx")), (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST(GltfLoader, PlacesNodesFromMatricesAndTrsWithTheRtcCentre)
{
    ScratchFolder folder("nodes");
    Json j = TriangleModel();
    j["nodes"]["root"]["children"] = {"child"};
    // Matrices are stored column by column, so the move by 10 along x is the thirteenth number,
    // not the fourth.
    j["nodes"]["root"]["matrix"] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 10, 0, 0, 1};
    // 90 degrees about Z: x goes to y.
    j["nodes"]["child"] = {{"translation", {1, 0, 0}}, {"rotation", {0, 0, 0.70710678, 0.70710678}}, {"meshes", {"tri"}}};
    // The centre applies to the scene as a whole, outside the root's matrix: it adds 100 to z, and
    // the root's scale of 2 does not turn that into 200.
    j["extensions"]["CESIUM_RTC"] = {{"center", {0, 0, 100}}};
    const gltf::Model model = LoadModel(folder.WriteJson("n.gltf", j));
    const std::vector<gltf::PlacedNode> placed = gltf::PlaceScene(model);
    // Guards the indexing below. The parent is placed before its child, which is why the child is
    // expected at index 1.
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1].node->id, "child");
    // Besides its own node, a placed node carries the id of the scene root it hangs from.
    EXPECT_EQ(placed[1].root, "root");
    // child point (1, 0, 0): rotated to (0, 1, 0), moved by (1, 0, 0), scaled
    // by 2, moved by (10, 0, 0), then by the centre.
    const auto p = gltf::TransformPoint(placed[1].world, {1, 0, 0});
    // The result is compared with a tolerance because the quaternion is written with eight
    // decimals and so turns by very nearly, not exactly, 90 degrees.
    EXPECT_NEAR(p[0], 12, 1e-6);
    EXPECT_NEAR(p[1], 2, 1e-6);
    EXPECT_NEAR(p[2], 100, 1e-6);
    std::array<double, 3> lo{}, hi{};
    ASSERT_TRUE(gltf::SceneBounds(model, placed, lo, hi));
    // Traced for the child: the corners (0, 0, 0), (1, 0, 0) and (0, 1, 0) turn and move to x = 1,
    // 1 and 0, which the root's scale and move take to 12, 12 and 10.
    EXPECT_NEAR(lo[0], 10, 1e-6);
    EXPECT_NEAR(hi[0], 12, 1e-6);
}

TEST(GltfLoader, NamesUnsupportedContentOnce)
{
    ScratchFolder folder("unsupported");
    Json j = TriangleModel();
    // The first two extensions are ones the loader handles, so only the third may be listed, even
    // though the material and the primitive below really use the other two.
    j["extensionsUsed"] = {"KHR_materials_common", "WEB3D_quantized_attributes", "EXT_never_heard_of"};
    // The animation is there to show that its presence adds no entry to the unsupported list,
    // which is compared as a whole.
    j["animations"] = {{"spin", Json::object()}};
    j["materials"]["common"] = {{"extensions", {{"KHR_materials_common", {{"technique", "LAMBERT"}}}}}};
    j["meshes"]["tri"]["primitives"][0]["extensions"] = {{"WEB3D_quantized_attributes", Json::object()}};
    const gltf::Model model = LoadModel(folder.WriteJson("u.gltf", j));
    EXPECT_EQ(model.unsupported, (std::vector<std::string>{"extension EXT_never_heard_of"}));
}

// Positions of the triangle as unsigned shorts 0..2 decoded by a scale of
// 0.5 and an offset of (10, 20, 30): the decoded triangle is the float one
// moved.
Json QuantizedTriangle()
{
    Json j = TriangleModel();
    std::vector<std::uint8_t> bytes;
    // Nine shorts make 18 bytes of positions, so the indices start at byte 18; the two view fields
    // set below must follow if this layout changes.
    Append(bytes, std::vector<std::uint16_t>{0, 0, 0, 2, 0, 0, 0, 2, 0});
    Append(bytes, std::vector<std::uint16_t>{0, 1, 2});
    j["buffers"]["buf"] = {{"byteLength", bytes.size()}, {"uri", DataUri(bytes)}};
    j["bufferViews"]["vertices"]["byteLength"] = 18;
    j["bufferViews"]["indices"]["byteOffset"] = 18;
    j["accessors"]["pos"]["componentType"] = 5123;
    // These bounds are in the stored units, 0 to 2. The decoded ones stand in the extension: 2 *
    // 0.5 + 10 = 11 along x and 2 * 0.5 + 20 = 21 along y.
    j["accessors"]["pos"]["min"] = {0, 0, 0};
    j["accessors"]["pos"]["max"] = {2, 2, 0};
    j["accessors"]["pos"]["extensions"]["WEB3D_quantized_attributes"] = {
        {"decodeMatrix", {0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0.5, 0, 10, 20, 30, 1}},
        {"decodedMin", {10, 20, 30}},
        {"decodedMax", {11, 21, 30}}};
    j["extensionsUsed"] = {"WEB3D_quantized_attributes"};
    return j;
}

TEST(GltfLoader, QuantizedAttributesAreDecodedWithTheirBounds)
{
    ScratchFolder folder("quantized");
    const gltf::Model model = LoadModel(folder.WriteJson("q.gltf", QuantizedTriangle()));
    EXPECT_TRUE(model.unsupported.empty());
    const gltf::Accessor& positions = *model.accessors.Find("pos");
    // ReadFloats returns decoded values, so its callers do not apply the matrix themselves: the
    // stored point (2, 0, 0) becomes (11, 20, 30).
    EXPECT_EQ(gltf::ReadFloats(model, positions), (std::vector<float>{10, 20, 30, 11, 20, 30, 10, 21, 30}));
    std::array<double, 3> lo{}, hi{};
    ASSERT_TRUE(gltf::AccessorBounds(model, positions, lo, hi));
    // With decoded bounds present, AccessorBounds reports them and not the stored min of 0, 0, 0.
    EXPECT_EQ(lo, (std::array<double, 3>{10, 20, 30}));
    EXPECT_EQ(hi, (std::array<double, 3>{11, 21, 30}));
    // Without decoded bounds they come from the decoded data.
    Json j = QuantizedTriangle();
    j["accessors"]["pos"]["extensions"]["WEB3D_quantized_attributes"].erase("decodedMin");
    j["accessors"]["pos"]["extensions"]["WEB3D_quantized_attributes"].erase("decodedMax");
    // Only the stored min is removed; the stored max of (2, 2, 0) stays in the file. The upper
    // bound expected below is (11, 21, 30), so a max in stored units must not be passed on as a
    // decoded one.
    j["accessors"]["pos"].erase("min");
    const gltf::Model unbounded = LoadModel(folder.WriteJson("u.gltf", j));
    ASSERT_TRUE(gltf::AccessorBounds(unbounded, *unbounded.accessors.Find("pos"), lo, hi));
    EXPECT_EQ(hi, (std::array<double, 3>{11, 21, 30}));
}

TEST(GltfLoader, QuantizationThatCannotBeDecodedIsAnError)
{
    // The matrix has one row and column more than the type has components: 16 numbers for the VEC3
    // here, while the nine of the second case would suit a VEC2. The third case has a valid
    // matrix, so that only its two-number bound can be at fault.
    const struct {
        const char* name;
        Json extension;
        const char* expected;
    } cases[] = {
        {"no matrix", {{"decodedMin", {0, 0, 0}}}, "needs a \"decodeMatrix\" of 16 numbers for VEC3"},
        {"a matrix of VEC2", {{"decodeMatrix", {1, 0, 0, 0, 1, 0, 0, 0, 1}}}, "needs a \"decodeMatrix\" of 16 numbers"},
        {"short bounds", {{"decodeMatrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}, {"decodedMax", {1, 1}}},
         "needs \"decodedMin\" and \"decodedMax\" of 3 numbers"},
    };
    for (const auto& c : cases) {
        ScratchFolder folder("quantized-bad");
        Json j = QuantizedTriangle();
        // Replaces the whole extension object, so nothing of the valid matrix or bounds remains to
        // hide the fault.
        j["accessors"]["pos"]["extensions"]["WEB3D_quantized_attributes"] = c.extension;
        // The refusal must come from loading itself, before anyone reads the accessor.
        const std::string message = LoadErrorOf(folder.WriteJson("q.gltf", j));
        EXPECT_NE(message.find("WEB3D_quantized_attributes of accessor \"pos\" " + std::string(c.expected)),
                  std::string::npos)
            << c.name << ": " << message;
    }
}

// A value a widespread producer writes in a non-conforming form with one
// obvious reading is read as that, with one note each.
TEST(GltfLoader, PlainNonConformingValuesAreReadWithANote)
{
    // One lenient reading: `write` puts the odd form into a valid model, `check` proves which
    // value was understood, and `note` is a part of the message that must report it.
    struct Case {
        const char* name;
        std::function<void(Json&)> write;
        std::function<void(const gltf::Model&)> check;
        const char* note;
    };
    // The values differ from what glTF assumes when a field is absent, where it has a default:
    // cullFace is 1028 and not 1029, depthMask is false and not true. A loader that dropped the
    // odd value would therefore fail the check.
    const std::vector<Case> cases = {
        {"bare depthMask", [](Json& j) { j["techniques"]["flat"]["states"]["functions"]["depthMask"] = false; },
         [](const gltf::Model& m) { EXPECT_FALSE(m.techniques.Find("flat")->states.depthMask); },
         "functions of technique \"flat\" field \"depthMask\" read as [false]"},
        {"bare number for an array",
         [](Json& j) { j["techniques"]["flat"]["states"]["functions"]["cullFace"] = 1028; },
         [](const gltf::Model& m) { EXPECT_EQ(m.techniques.Find("flat")->states.cullFace, 1028); },
         "field \"cullFace\" read as an array of its one number"},
        {"bare string for an array", [](Json& j) { j["scenes"]["scene0"]["nodes"] = "root"; },
         [](const gltf::Model& m) { EXPECT_EQ(m.scenes.Find("scene0")->nodes, std::vector<std::string>{"root"}); },
         "scene \"scene0\" field \"nodes\" read as an array of its one string"},
        {"integer written as a float", [](Json& j) { j["accessors"]["pos"]["count"] = 3.0; },
         [](const gltf::Model& m) { EXPECT_EQ(m.accessors.Find("pos")->count, 3u); },
         "accessor \"pos\" field \"count\" read as the integer 3"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder("lenient");
        Json j = TriangleModel();
        c.write(j);
        const std::string path = folder.WriteJson("l.gltf", j);
        const gltf::Model model = LoadModel(path);
        c.check(model);
        // Exactly one note is expected, so a reading reported twice fails as well. Being an
        // ASSERT, it also ends the test before an empty list is indexed.
        ASSERT_EQ(model.lenient.size(), 1u) << c.name;
        EXPECT_EQ(model.lenient[0].rfind(path + ": ", 0), 0u) << model.lenient[0];
        EXPECT_NE(model.lenient[0].find(c.note), std::string::npos) << c.name << ": " << model.lenient[0];
    }
    // The counterpart to the cases above: the same model in conforming form must give no note at
    // all.
    ScratchFolder folder("strict");
    EXPECT_TRUE(LoadModel(folder.WriteJson("s.gltf", TriangleModel())).lenient.empty());
}

// Each broken input and the words its one-line message must hold.
struct BrokenCase {
    const char* name;
    // Changes the valid model in place. The folder is passed along for a fault that also needs
    // something on disk, such as the symbolic link.
    std::function<void(Json&, const ScratchFolder&)> breakIt;
    const char* expected;
};

TEST(GltfLoader, BrokenInputGivesOneLineNamingTheFileAndTheFault)
{
    // Each entry introduces one fault, and the numbers in the messages follow from the 42-byte
    // buffer. Four positions of 12 bytes need 48, more than the view's 36; an index view of 60
    // bytes starting at 36 would end at 96.
    const std::vector<BrokenCase> cases = {
        {"accessor beyond its view", [](Json& j, const ScratchFolder&) { j["accessors"]["pos"]["count"] = 4; },
         "accessor \"pos\" reads 4 elements of 12 bytes, beyond the 36 bytes of bufferView \"vertices\""},
        {"view beyond its buffer", [](Json& j, const ScratchFolder&) { j["bufferViews"]["indices"]["byteLength"] = 60; },
         "bufferView \"indices\" (bytes 36 to 96) lies outside buffer \"buf\" of 42 bytes"},
        {"index out of range",
         [](Json& j, const ScratchFolder&) {
             // The positions fill bytes 0 to 35 and the 16-bit indices start at 36, 38 and 40.
             // Byte 40 is the low byte of the third, so it turns from 2 to 3, one past the last of
             // three vertices. The buffer keeps its length, so only the index check can object.
             std::vector<std::uint8_t> bytes = TriangleBytes();
             bytes[40] = 3; // the third index
             j["buffers"]["buf"]["uri"] = DataUri(bytes);
         },
         "primitive 0 of mesh \"tri\": index 3 at position 2 is out of range for 3 vertices"},
        {"unknown technique", [](Json& j, const ScratchFolder&) { j["materials"]["red"]["technique"] = "shiny"; },
         "material \"red\" names unknown technique \"shiny\""},
        {"missing accessor", [](Json& j, const ScratchFolder&) { j["meshes"]["tri"]["primitives"][0]["indices"] = "nope"; },
         "names accessor \"nope\", which does not exist"},
        {"missing child", [](Json& j, const ScratchFolder&) { j["nodes"]["root"]["children"] = {"ghost"}; },
         "node \"root\" names child node \"ghost\", which does not exist"},
        {"cycle",
         [](Json& j, const ScratchFolder&) {
             // The root leads to "loop" and back to the root; a walk over children that did not
             // track its ancestors would not end.
             j["nodes"]["root"]["children"] = {"loop"};
             j["nodes"]["loop"] = {{"children", {"root"}}};
         },
         "is its own ancestor"},
        {"missing external buffer", [](Json& j, const ScratchFolder&) { j["buffers"]["buf"]["uri"] = "gone.bin"; },
         "buffer \"buf\": missing file \"gone.bin\""},
        {"parent folder", [](Json& j, const ScratchFolder&) { j["buffers"]["buf"]["uri"] = "../outside.bin"; },
         "buffer \"buf\": URI \"../outside.bin\" leads outside the model's folder"},
        {"climbing back in is still out",
         [](Json& j, const ScratchFolder&) { j["buffers"]["buf"]["uri"] = "sub/../../x.bin"; },
         "leads outside the model's folder"},
        {"absolute path", [](Json& j, const ScratchFolder&) { j["buffers"]["buf"]["uri"] = "/etc/passwd"; },
         "is an absolute path"},
        {"file scheme", [](Json& j, const ScratchFolder&) { j["buffers"]["buf"]["uri"] = "file:///etc/passwd"; },
         "is not a data URI or a relative file path"},
        {"link out of the folder",
         [](Json& j, const ScratchFolder& folder) {
             // The URI itself is a plain name inside the folder, so checking its text is not
             // enough: the link has to be resolved before the loader can tell that it leads
             // outside.
             std::filesystem::create_symlink("/etc/hostname", folder.Root() / "link.bin");
             j["buffers"]["buf"]["uri"] = "link.bin";
         },
         "leads outside the model's folder"},
        {"bad base64", [](Json& j, const ScratchFolder&) { j["buffers"]["buf"]["uri"] = "data:;base64,@@@@"; },
         "buffer \"buf\": data URI is not valid base64"},
        {"short buffer", [](Json& j, const ScratchFolder&) { j["buffers"]["buf"]["byteLength"] = 100; },
         "buffer \"buf\" says byteLength 100 but holds 42 bytes"},
        {"wrong field type", [](Json& j, const ScratchFolder&) { j["accessors"]["pos"]["count"] = "three"; },
         "accessor \"pos\" field \"count\" must be a non-negative integer"},
        {"unknown accessor type", [](Json& j, const ScratchFolder&) { j["accessors"]["pos"]["type"] = "VEC5"; },
         "accessor \"pos\" has unknown type \"VEC5\""},
        {"no position", [](Json& j, const ScratchFolder&) { j["meshes"]["tri"]["primitives"][0]["attributes"] = Json::object(); },
         "primitive 0 of mesh \"tri\" has no POSITION attribute"},
        {"glTF 3.0", [](Json& j, const ScratchFolder&) { j["asset"]["version"] = "3.0"; },
         "is glTF 3.0; this viewer reads glTF 1.0 and 2.0"},
        {"1.0 content labelled 2.0", [](Json& j, const ScratchFolder&) { j["asset"]["version"] = "2.0"; },
         "is glTF 2.0, whose \"accessors\" must be an array"},
        {"depthMask of two values",
         [](Json& j, const ScratchFolder&) { j["techniques"]["flat"]["states"]["functions"]["depthMask"] = {true, false}; },
         "function \"depthMask\" needs one boolean"},
        {"depthMask as a word",
         [](Json& j, const ScratchFolder&) { j["techniques"]["flat"]["states"]["functions"]["depthMask"] = "false"; },
         "function \"depthMask\" needs one boolean"},
        {"a fraction where an integer is meant", [](Json& j, const ScratchFolder&) { j["accessors"]["pos"]["count"] = 2.5; },
         "accessor \"pos\" field \"count\" must be a non-negative integer"},
        {"uniform without parameter",
         [](Json& j, const ScratchFolder&) { j["techniques"]["flat"]["uniforms"]["u_extra"] = "missing"; },
         "uniforms entry \"u_extra\" names parameter \"missing\", which the technique does not have"},
        {"int uniform beyond an int",
         [](Json& j, const ScratchFolder&) {
             // The value is a valid JSON number but far outside an int, and converting it
             // unchecked would be undefined behaviour in C++. So it has to be refused while it is
             // still a double.
             j["techniques"]["flat"]["parameters"]["count"] = {{"type", 5124}, {"value", 1e300}};
         },
         "technique \"flat\": the value of parameter \"count\" must be a number within the range of an integer (INT)"},
        {"vec4 given three numbers",
         [](Json& j, const ScratchFolder&) { j["materials"]["red"]["values"]["colour"] = {1, 0, 0}; },
         "material \"red\": the value of parameter \"colour\" must be 4 numbers within single precision (FLOAT_VEC4)"},
        {"vec4 given a string",
         [](Json& j, const ScratchFolder&) { j["materials"]["red"]["values"]["colour"] = "red"; },
         "material \"red\": the value of parameter \"colour\" must be 4 numbers within single precision"},
        {"mat4 given three numbers",
         [](Json& j, const ScratchFolder&) {
             // The technique first needs a matrix parameter, as the triangle's own technique is
             // not relied on to have one; the material then supplies three numbers where 16 are
             // due.
             j["techniques"]["flat"]["parameters"]["extra"] = {{"type", 35676}};
             j["materials"]["red"]["values"]["extra"] = {1, 2, 3};
         },
         "the value of parameter \"extra\" must be 16 numbers within single precision (FLOAT_MAT4)"},
        {"float beyond single precision",
         [](Json& j, const ScratchFolder&) { j["materials"]["red"]["values"]["colour"] = {1e300, 0, 0, 1}; },
         "the value of parameter \"colour\" must be 4 numbers within single precision"},
        {"state beyond single precision",
         [](Json& j, const ScratchFolder&) {
             // 1e300 is finite as a double but beyond the largest float, about 3.4e38. The same
             // value is used for the uniform above and the camera below, as these are read along
             // different paths.
             j["techniques"]["flat"]["states"]["functions"]["blendColor"] = {1e300, 0, 0, 1};
         },
         "functions of technique \"flat\" field \"blendColor\" must be a number within single precision"},
        {"camera beyond single precision",
         [](Json& j, const ScratchFolder&) {
             j["cameras"]["cam"] = {{"type", "perspective"}, {"perspective", {{"znear", 1e300}}}};
         },
         "perspective of camera \"cam\" field \"znear\" must be a number within single precision"},
        {"enum beyond an int",
         [](Json& j, const ScratchFolder&) { j["samplers"]["s"] = {{"magFilter", 10000000000LL}}; },
         "sampler \"s\" field \"magFilter\" must be an integer"},
    };
    // A model and a folder are built anew for each case, so one fault cannot carry over into the
    // next.
    for (const BrokenCase& c : cases) {
        ScratchFolder folder("broken");
        Json j = TriangleModel();
        // The change must come before the model is written, since the loader sees only what is in
        // the file.
        c.breakIt(j, folder);
        const std::string path = folder.WriteJson("broken.gltf", j);
        const std::string message = LoadErrorOf(path);
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the file's path.
        EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << c.name << ": " << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << c.name;
    }
}

TEST(GltfLoader, MalformedJsonNamesLineAndColumn)
{
    ScratchFolder folder("json");
    // The stray comma is on the third line after two spaces, the seven characters of "nodes" with
    // its quotes, a colon, a space and the brace, which makes it column 13 counted from 1.
    const std::string path = folder.Write("bad.gltf", "{\n  \"asset\": {\"version\": \"1.0\"},\n  \"nodes\": {,}\n}\n");
    const std::string message = LoadErrorOf(path);
    EXPECT_EQ(message.rfind(path + ": malformed JSON at line 3, column 13", 0), 0u) << message;
}

TEST(GltfLoader, MissingFileAndBrokenContainers)
{
    ScratchFolder folder("files");
    EXPECT_EQ(LoadErrorOf(folder.Path("absent.gltf")), folder.Path("absent.gltf") + ": no such file");
    const std::string json = TriangleModel().dump();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* expected;
    };
    std::vector<std::uint8_t> truncated = BinaryContainer(json, {});
    // The header still states the full length, so cutting the last 10 bytes makes the container
    // claim more than the file holds.
    truncated.resize(truncated.size() - 10);
    // The six bytes of the first case end in the middle of the version field. A version 2
    // container goes to the glTF 2.0 reader, whose own complaint about the 1.0 content follows the
    // "glTF 2.0: " prefix.
    const std::vector<Case> cases = {
        {"short header", {'g', 'l', 'T', 'F', 1, 0}, "binary glTF header is cut short (6 bytes)"},
        {"version 3", BinaryContainer(json, {}, 3), "binary glTF version 3 is not 1 (glTF 1.0)"},
        {"1.0 content in a version 2 container", BinaryContainer(json, {}, 2), "glTF 2.0: Invalid glTF binary"},
        {"truncated", truncated, "binary glTF says"},
    };
    for (const Case& c : cases) {
        const std::string path = folder.Write("c.glb", c.bytes);
        const std::string message = LoadErrorOf(path);
        EXPECT_NE(message.find(path + ": " + c.expected), std::string::npos) << c.name << ": " << message;
    }
    // The body buffer only exists inside a container.
    Json j = TriangleModel();
    // The id "binary_glTF" is reserved for the container's body. A plain .gltf file has no body to
    // give it, so declaring the buffer is an error even though no view uses it here.
    j["buffers"]["binary_glTF"] = Json::object();
    EXPECT_NE(LoadErrorOf(folder.WriteJson("plain.gltf", j)).find("is the body of a binary glTF"), std::string::npos);
}

} // namespace
