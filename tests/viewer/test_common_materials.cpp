// KHR_materials_common as the loader writes it into the model: one generated
// technique per lighting model, in the form a file's own technique has, with
// the extension's lights as parameters (placed ones bound to their nodes),
// skinning from jointCount, and the faults no reading can mend.
#include "TestFiles.h"

#include "gltf/LoadError.h"
#include "gltf/Loader.h"
#include "gltf/Parameters.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

using namespace viewertest;
using gltf::LoadModel;

// Loads changed copies of one lit triangle and inspects the model that comes out. Common builds a
// material and LitTriangle sets it into a document stripped of techniques, programs and shaders.
// Load writes that document to a scratch folder and reads it back. TechniqueOf then leads from a
// material to its technique, and from there the tests reach parameters, GLSL names, render states
// and shader text. Because the document brings none of these itself, what the tests find was
// generated during loading.
constexpr int kMat4 = 35676, kVec3 = 35665, kVec4 = 35666, kSampler2D = 35678;

// Entries of `extra` land beside "technique" and "values" in the extension object, not inside
// "values"; that is where transparent, doubleSided and jointCount go. An entry with the same key
// as one of those two would replace it.
Json Common(const char* technique, Json values, Json extra = Json::object())
{
    Json common = {{"technique", technique}, {"values", std::move(values)}};
    common.update(extra);
    return {{"extensions", {{"KHR_materials_common", common}}}};
}

// The triangle with a common material and the extension's lights: an ambient
// light and a sun placed by node "lamp" under the root.
Json LitTriangle(Json material)
{
    Json j = TriangleModel();
    // The triangle's own technique, program and shaders go, so the material cannot fall back on
    // them.
    j.erase("techniques");
    j.erase("programs");
    j.erase("shaders");
    j["extensionsUsed"] = {"KHR_materials_common"};
    j["materials"] = {{"red", std::move(material)}};
    // Three lights are defined but no node names "unplaced", so the tests can tell a light that is
    // merely defined from one that is placed.
    j["extensions"]["KHR_materials_common"]["lights"] = {
        {"sky", {{"type", "ambient"}, {"ambient", {{"color", {0.2, 0.2, 0.2}}}}}},
        {"sun", {{"type", "directional"}, {"directional", {{"color", {1, 0.9, 0.8}}}}}},
        {"unplaced", {{"type", "point"}, {"point", {{"color", {1, 0, 0}}}}}}};
    j["nodes"]["root"]["children"] = {"lamp"};
    // The rotation is a quaternion in x, y, z, w order, a quarter turn about the y axis, so the
    // sun does not point along its unrotated direction.
    j["nodes"]["lamp"] = {{"extensions", {{"KHR_materials_common", {{"light", "sun"}}}}},
                          {"rotation", {0.0, 0.7071, 0.0, 0.7071}}};
    // This texture exists to be named by materials. Its image holds only the first four bytes of a
    // PNG signature, and the tests look at no pixels.
    j["textures"]["logo"] = {{"source", "logoImage"}};
    j["images"]["logoImage"] = {{"uri", DataUri({0x89, 'P', 'N', 'G'}, "image/png")}};
    return j;
}

// The file name is fixed, so a second Load into the same folder overwrites the first document. A
// gltf::LoadError passes through to the caller, which the test of faults relies on.
gltf::Model Load(const Json& j, ScratchFolder& folder)
{
    return LoadModel(folder.WriteJson("common.gltf", j));
}

// The reference points into `model`, so the model must be a named object that outlives it. The
// material must exist, as its lookup is not checked.
const gltf::Technique& TechniqueOf(const gltf::Model& model, const char* material)
{
    const gltf::Technique* technique = model.techniques.Find(model.materials.Find(material)->technique);
    EXPECT_NE(technique, nullptr) << material;
    return *technique;
}

// Both maps lead from GLSL name to parameter name, so this searches them by value, uniforms first.
// "light1Transform" gives "u_light1Transform" from the first loop, "weight" gives "a_weight" from
// the second, and a parameter bound to neither gives an empty string.
std::string Glsl(const gltf::Technique& technique, const gltf::TechniqueParameter& parameter)
{
    for (const auto& [glsl, name] : technique.uniforms)
        if (name == parameter.name)
            return glsl;
    for (const auto& [glsl, name] : technique.attributes)
        if (name == parameter.name)
            return glsl;
    return "";
}

TEST(CommonMaterials, BecomeTechniquesWithPlacedLightsBoundToTheirNodes)
{
    ScratchFolder folder("common");
    const gltf::Model model =
        Load(LitTriangle(Common("PHONG", {{"diffuse", {0.8, 0, 0, 1}}, {"shininess", 40}})), folder);
    EXPECT_TRUE(model.unsupported.empty());
    const gltf::Material& material = *model.materials.Find("red");
    // The id is the extension's name and the lighting model, with no suffix, since this material
    // has no textures, flags or joints.
    EXPECT_EQ(material.technique, "KHR_materials_common/PHONG");
    const gltf::Technique& technique = TechniqueOf(model, "red");
    const gltf::Program& program = *model.programs.Find(technique.program);
    EXPECT_EQ(model.shaders.Find(program.vertexShader)->type, 35633);
    EXPECT_EQ(model.shaders.Find(program.fragmentShader)->type, 35632);

    // The ambient light comes first, then the placed sun; the point light is
    // placed by no node and lights nothing.
    const gltf::TechniqueParameter* sky = technique.Parameter("light0Color");
    // ASSERT rather than EXPECT, because the pointer is dereferenced on the next line.
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(*sky->value, Json::array({0.2, 0.2, 0.2}));
    const gltf::TechniqueParameter* sun = technique.Parameter("light1Transform");
    ASSERT_NE(sun, nullptr);
    // With a node named, the MODELVIEW semantic means the matrix of "lamp", not that of the node
    // being drawn. This is how the light follows its node.
    EXPECT_EQ(sun->node, "lamp");
    EXPECT_EQ(sun->semantic, "MODELVIEW");
    EXPECT_EQ(sun->type, kMat4);
    EXPECT_EQ(Glsl(technique, *sun), "u_light1Transform");
    EXPECT_EQ(*technique.Parameter("light1Color")->value, Json::array({1, 0.9, 0.8}));
    EXPECT_EQ(technique.Parameter("light2Color"), nullptr);

    // The material's values reach the uniforms; the rest keep the defaults.
    EXPECT_EQ(*gltf::ParameterValue(material, *technique.Parameter("diffuse")), Json::array({0.8, 0, 0, 1}));
    EXPECT_EQ(*gltf::ParameterValue(material, *technique.Parameter("shininess")), Json(40));
    EXPECT_EQ(*gltf::ParameterValue(material, *technique.Parameter("emission")), Json::array({0.0, 0.0, 0.0, 1.0}));
    // An opaque, single-sided material gets the same enabled states as the triangle's own
    // technique had.
    EXPECT_EQ(technique.states.enable, (std::vector<int>{2929, 2884}));
    EXPECT_TRUE(technique.states.depthMask);
}

TEST(CommonMaterials, EachLightingModelTakesTheValuesItUses)
{
    // `absent` matters as much as `uniforms`: CONSTANT must keep the ambient light0Color yet take
    // neither the normal matrix nor the placed sun. PHONG and BLINN list the same uniforms, so
    // only the shader text checked below separates them.
    const struct {
        const char* technique;
        std::vector<const char*> uniforms;
        std::vector<const char*> absent;
    } cases[] = {
        {"CONSTANT", {"u_ambient", "u_emission", "u_transparency", "u_light0Color"},
         {"u_diffuse", "u_specular", "u_shininess", "u_normalMatrix", "u_light1Transform"}},
        {"LAMBERT", {"u_ambient", "u_diffuse", "u_emission", "u_normalMatrix", "u_light1Transform"},
         {"u_specular", "u_shininess"}},
        {"PHONG", {"u_diffuse", "u_specular", "u_shininess", "u_light1Transform"}, {}},
        {"BLINN", {"u_diffuse", "u_specular", "u_shininess", "u_light1Transform"}, {}},
    };
    for (const auto& c : cases) {
        ScratchFolder folder("models");
        const gltf::Model model = Load(LitTriangle(Common(c.technique, Json::object())), folder);
        const gltf::Technique& technique = TechniqueOf(model, "red");
        std::set<std::string> uniforms;
        for (const auto& [glsl, parameter] : technique.uniforms)
            uniforms.insert(glsl);
        for (const char* u : c.uniforms)
            EXPECT_TRUE(uniforms.count(u)) << c.technique << " " << u;
        for (const char* u : c.absent)
            EXPECT_FALSE(uniforms.count(u)) << c.technique << " " << u;
        const std::string fragment =
            model.shaders.Find(model.programs.Find(technique.program)->fragmentShader)->text;
        // Comparing two truth values checks both directions: the PHONG shader must call reflect,
        // and the other three must not.
        EXPECT_EQ(fragment.find("reflect(") != std::string::npos, std::string(c.technique) == "PHONG") << fragment;
    }
}

TEST(CommonMaterials, TexturesFlagsAndJointsShapeTheTechnique)
{
    ScratchFolder folder("shapes");
    // The last argument goes beside the values, so transparent, doubleSided and jointCount are set
    // on the extension while the two textures are named inside "values".
    Json j = LitTriangle(Common("BLINN", {{"diffuse", "logo"}, {"emission", "logo"}, {"transparency", 0.5}},
                                {{"transparent", true}, {"doubleSided", true}, {"jointCount", 3}}));
    j["materials"]["plain"] = Common("BLINN", {{"diffuse", {0, 1, 0, 1}}});
    j["materials"]["plainToo"] = Common("BLINN", {{"specular", {1, 1, 1, 1}}});
    const gltf::Model model = Load(j, folder);
    const gltf::Technique& technique = TechniqueOf(model, "red");
    // Everything that changes the generated technique is spelled out in the id in a fixed order:
    // textures, transparent, doubleSided, then the joint count.
    EXPECT_EQ(technique.id, "KHR_materials_common/BLINN-diffuseTexture-emissionTexture-transparent-doubleSided-joints3");
    // A textured value changes its parameter from a four-number vector to a sampler. Ambient has
    // no texture here and stays a vector.
    EXPECT_EQ(technique.Parameter("diffuse")->type, kSampler2D);
    EXPECT_EQ(technique.Parameter("emission")->type, kSampler2D);
    EXPECT_EQ(technique.Parameter("ambient")->type, kVec4);
    EXPECT_EQ(technique.Parameter("texcoord0")->semantic, "TEXCOORD_0");
    EXPECT_EQ(technique.Parameter("joint")->semantic, "JOINT");
    EXPECT_EQ(technique.Parameter("weight")->semantic, "WEIGHT");
    EXPECT_EQ(Glsl(technique, *technique.Parameter("weight")), "a_weight");
    const gltf::TechniqueParameter& joints = *technique.Parameter("jointMatrix");
    EXPECT_EQ(joints.semantic, "JOINTMATRIX");
    // The jointCount of 3 must arrive twice, as the parameter's count and as the array size in the
    // vertex shader below.
    EXPECT_EQ(joints.count, 3);
    const std::string vertex = model.shaders.Find(model.programs.Find(technique.program)->vertexShader)->text;
    EXPECT_NE(vertex.find("uniform mat4 u_jointMatrix[3];"), std::string::npos) << vertex;
    // Blended, no depth writes, no culling.
    EXPECT_EQ(technique.states.enable, (std::vector<int>{2929, 3042}));
    EXPECT_FALSE(technique.states.depthMask);
    // Materials of one lighting model share one technique.
    EXPECT_EQ(model.materials.Find("plain")->technique, "KHR_materials_common/BLINN");
    EXPECT_EQ(model.materials.Find("plainToo")->technique, "KHR_materials_common/BLINN");
    // Three materials need only two techniques: the one made for "red" and the one that "plain"
    // and "plainToo" share although their values differ.
    EXPECT_EQ(model.techniques.Size(), 2u);
}

TEST(CommonMaterials, WithoutPlacedLightsAHeadLightShines)
{
    ScratchFolder folder("headlight");
    Json j = LitTriangle(Common("LAMBERT", {{"diffuse", {1, 1, 1, 1}}}));
    // The node and the reference to it go together, or the root would still list a child that does
    // not exist.
    j["nodes"].erase("lamp");
    j["nodes"]["root"]["children"] = Json::array();
    const gltf::Model model = Load(j, folder);
    const gltf::Technique& technique = TechniqueOf(model, "red");
    // With no light placed, no parameter may be bound to a node.
    for (const gltf::TechniqueParameter& p : technique.parameters)
        EXPECT_TRUE(p.node.empty()) << p.name;
    const std::string fragment = model.shaders.Find(model.programs.Find(technique.program)->fragmentShader)->text;
    // The direction is written into the shader as a constant. In view space +z points towards the
    // viewer, so the light comes from the camera's side.
    EXPECT_NE(fragment.find("vec3 l = vec3(0.0, 0.0, 1.0);"), std::string::npos) << fragment;
    // The ambient light needs no node, so it keeps slot 0 here. Light colours have three
    // components, unlike the material's four.
    EXPECT_EQ(technique.Parameter("light0Color")->type, kVec3);
}

TEST(CommonMaterials, PlainNonConformingValuesAreReadWithANote)
{
    ScratchFolder folder("lenient");
    // The lighting model is in lower case, diffuse has three numbers, shininess is an array of
    // one, and doubleSided is the number 1 inside "values" instead of a flag beside them.
    Json j = LitTriangle(Common("phong", {{"diffuse", {1, 0, 0}}, {"shininess", {20}}, {"doubleSided", 1}}));
    const gltf::Model model = Load(j, folder);
    const gltf::Material& material = *model.materials.Find("red");
    EXPECT_EQ(material.technique, "KHR_materials_common/PHONG-doubleSided");
    // The missing fourth component is filled in as 1.0, and below, the array [20] is unwrapped to
    // the number 20.
    EXPECT_EQ(*material.Value("diffuse"), Json::array({1, 0, 0, 1.0}));
    EXPECT_EQ(*material.Value("shininess"), Json(20));
    // The count is exact, so an extra note or a dropped one fails the test.
    EXPECT_EQ(model.lenient.size(), 4u);
    for (const std::string& note : model.lenient)
        EXPECT_NE(note.find("material \"red\""), std::string::npos) << note;
}

TEST(CommonMaterials, FaultsWithoutOneReadingAreErrors)
{
    // Each case breaks one thing in a document that is otherwise valid, so the error can come only
    // from that change. The expected text is searched for within the message, which may say more
    // around it.
    const struct {
        const char* name;
        std::function<void(Json&)> breakIt;
        const char* expected;
    } cases[] = {
        {"unknown lighting model", [](Json& j) { j["materials"]["red"] = Common("GOURAUD", Json::object()); },
         "material \"red\" has KHR_materials_common technique \"GOURAUD\", none of CONSTANT, LAMBERT, PHONG and BLINN"},
        {"missing texture", [](Json& j) { j["materials"]["red"] = Common("LAMBERT", {{"diffuse", "nowhere"}}); },
         "material \"red\" names texture \"nowhere\" for diffuse, which does not exist"},
        {"colour of two numbers", [](Json& j) { j["materials"]["red"] = Common("LAMBERT", {{"diffuse", {1, 0}}}); },
         "material \"red\" needs diffuse as four numbers or a texture"},
        {"shininess as a word", [](Json& j) { j["materials"]["red"] = Common("PHONG", {{"shininess", "high"}}); },
         "material \"red\" needs shininess as a number"},
        {"missing light", [](Json& j) { j["nodes"]["lamp"]["extensions"]["KHR_materials_common"]["light"] = "moon"; },
         "node \"lamp\" names light \"moon\", which does not exist"},
        {"unknown light type",
         [](Json& j) { j["extensions"]["KHR_materials_common"]["lights"]["sun"]["type"] = "laser"; },
         "light \"sun\" has unknown type \"laser\""},
    };
    for (const auto& c : cases) {
        ScratchFolder folder("common-bad");
        Json j = LitTriangle(Common("LAMBERT", Json::object()));
        c.breakIt(j);
        std::string message = "(no error)";
        // A document that loads without an error leaves "(no error)" in place, which contains none
        // of the expected texts, so the case fails with a readable message.
        try {
            Load(j, folder);
        } catch (const gltf::LoadError& error) {
            message = error.what();
        }
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
    }
}

} // namespace
