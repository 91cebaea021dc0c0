// Bad host data for the materials and programs: missing and odd texture
// names, samplers fewer than textures, render states and colours out of
// range, program texts that do not compile, uniforms of unknown semantics,
// types and names, NaN values and matrices. Objects drawn with what comes
// out must not take the engine down.
#include "BadInputKit.h"
#include "../materials/MaterialTestSupport.h"

#include <OgreException.h>

#include <cstring>

namespace {

using namespace badinput;

// The counter is shared by all prefixes and never reset, so no two calls in one process give the
// same name: a first call with "vp" gives "badinput/vp-1" and a following one with "fp" gives
// "badinput/fp-2". Nothing here destroys the materials and programs that the tests create, and a
// program name used twice makes GenerateProgram_GLSL throw.
std::string Unique(const std::string& prefix)
{
    static int counter = 0;
    return "badinput/" + prefix + "-" + std::to_string(++counter);
}

// Keeps order and duplicates, so that a list can carry the same texture name twice.
CStringArray Names(std::initializer_list<CString> names)
{
    CStringArray array;
    for (const CString& n : names)
        array.Add(n);
    return array;
}

using mattest::Technique;

// The colour records are filled in place: they declare no copy constructor.
void FillColours(GLTFUtils::QKMaterialData& m, float value)
{
    // The one value goes into all four components of all four colours, so a NaN case leaves no
    // valid component. The shininess below stays ordinary in every case.
    for (int i = 0; i < 4; ++i)
        m.diffuse[i] = m.specular[i] = m.ambient[i] = m.extraColor[i] = value;
    m.shininess = 20;
}

void FillSamplers(AcArray<GLTFUtils::QKTextureData>& samplers, int count, int value)
{
    // The elements must exist before the loop indexes them. A count of 0 leaves the array empty
    // and the loop idle, which is how a case passes no samplers at all.
    samplers.setLogicalLength(count);
    for (int i = 0; i < count; ++i) {
        GLTFUtils::QKTextureData& s = samplers[i];
        s.magFilter = s.minFilter = s.mipFilter = s.addressModeU = s.addressModeV = value;
    }
}

// A square of the material in the probe's corner, drawn and removed again.
void DrawWith(const CString& material)
{
    CString name;
    // The square covers x in [0.5, 0.9] and y in [-0.9, -0.5], clear of both the sentinel and the
    // square of StillBuilds. A failed assertion returns from this helper only; the calling test
    // goes on.
    ASSERT_TRUE(CCreateGLTFObj::CreateObj(SquareVertices(0.7, -0.7, 0.2), SquareIndices(), AcGePoint3d(), material, name));
    // The frame is dropped unchecked: what a bad material looks like is left open, only the
    // rendering has to survive it.
    vexatest::Engine::Get().Render();
    vexatest::Engine::Get().scene->destroyManualObject(name.GetString());
}

// One row of the technique test. The colours are a single fill value that FillColours spreads over
// a record made in the test, because the rows are copied out of an initializer list.
struct TechniqueCase {
    const char* what;
    GLTFUtils::QKTechniqueData technique;
    float colours;
    int samplers; // for the two texture names
    int samplerValue;
};

std::vector<TechniqueCase> TechniqueCases()
{
    const float nan = std::nanf("");
    // The two lists go through the helper; the single-valued states are then overwritten one by
    // one, so that one technique carries every odd state at once.
    GLTFUtils::QKTechniqueData oddStates = Technique({2884, 2929, 32823, -1, 0x7FFFFFFF}, {-5});
    oddStates.cullFace = -7;
    oddStates.depthFunc = 123456;
    oddStates.frontFace = 0;
    oddStates.depthMask = -1;
    oddStates.polygonOffset[0] = nan;
    oddStates.polygonOffset[1] = std::numeric_limits<float>::infinity();
    return {
        {"no states and NaN colours", Technique({}, {}), nan, 2, 3},
        {"unknown switches and states out of range", oddStates, 1e30f, 2, 3},
        {"fewer samplers than textures", Technique({2884}, {}), 0.5f, 0, 3},
        {"samplers of unknown filters and addressing", Technique({}, {2929}), -1, 2, -77},
    };
}

using MaterialBadInput = BadInputTest;

TEST_F(MaterialBadInput, PlainMaterialsWithMissingOddAndRepeatedTextureNames)
{
    // The name with the NUL ends, for the engine, where the sentinel texture's name ends, so it
    // and the two plain entries all lead to the same texture.
    const CStringArray names = Names({"", "badinput/no-such-texture", kSentinelTexture, NameWithNul(kSentinelTexture.GetString(), "x"),
                                      VeryLongName('t'), kSentinelTexture});
    const CString material(Unique("plain").c_str());
    // Creation must succeed whatever the texture names are: an empty or unknown one is no reason
    // to refuse the material.
    EXPECT_TRUE(CCreateGLTFObj::CreateMaterial(names, material));
    DrawWith(material);
    for (int pointSize : {-1, 0, 0x7FFFFFFF}) {
        const CString points(Unique("points").c_str());
        EXPECT_TRUE(CCreateGLTFObj::CreateMaterial(points, pointSize));
    }
    EXPECT_TRUE(CCreateGLTFObj::CreateMaterial(NameWithNul("badinput/nul-material", "tail")));
    // Looks the material up by the part before the NUL, which is the name the engine filed it
    // under.
    EXPECT_TRUE(CCreateGLTFObj::IsMaterialExists("badinput/nul-material"));
    EXPECT_TRUE(CCreateGLTFObj::CreateMaterial(VeryLongName('w')));
    EXPECT_TRUE(CCreateGLTFObj::DestoryMaterial(VeryLongName('w')));
    // Destroying a material that does not exist counts as success.
    EXPECT_TRUE(CCreateGLTFObj::DestoryMaterial("badinput/no-such-material"));
    // An existing material of any kind is left alone.
    EXPECT_TRUE(CCreateGLTFObj::CreateMaterial(kSentinelMaterial, 9));
    ExpectStillUsable("plain materials");
}

TEST_F(MaterialBadInput, TechniqueMaterialsWithStatesAndSamplersOutOfRange)
{
    for (TechniqueCase& c : TechniqueCases()) {
        SCOPED_TRACE(c.what);
        const CString material(Unique("technique").c_str());
        // Three names against the 2 or 0 samplers of the cases, so in each case at least one
        // texture has no sampler entry of its own.
        const CStringArray textures = Names({kSentinelTexture, "badinput/no-such-texture", kSentinelTexture});
        GLTFUtils::QKMaterialData colours;
        FillColours(colours, c.colours);
        AcArray<GLTFUtils::QKTextureData> samplers;
        FillSamplers(samplers, c.samplers, c.samplerValue);
        EXPECT_TRUE(CCreateGLTFObj::CreateMaterial(textures, material, nullptr, 12345, samplers, c.technique, colours));
        DrawWith(material);
        // Checked inside the loop, so that damage is reported under the case that caused it and
        // not under a later one.
        ExpectStillUsable(c.what);
    }
}

const char* const kVertexText = "#version 120\nvoid main() { gl_Position = ftransform(); }\n";
// The output colour uses all three uniforms, so the shader compiler cannot drop any of them as
// unused.
const char* const kFragmentText =
    "#version 120\nuniform float u_value;\nuniform mat4 u_matrix;\nuniform vec3 u_vector;\n"
    "void main() { gl_FragColor = vec4(u_value, u_matrix[0][0], u_vector.x, 1.0); }\n";

// Semantic and type come as plain ints and are copied in byte by byte, because converting a number
// outside an enumeration's range to it can be undefined behaviour. This needs both fields to be at
// least four bytes wide. The value fills the whole array, so a reader of any width finds the same
// number.
GLTFUtils::UniformsData Uniform(const CString& name, int semantic, int dataType, double value)
{
    GLTFUtils::UniformsData u;
    std::int32_t raw = semantic;
    std::memcpy(&u.semantic, &raw, sizeof raw);
    raw = dataType;
    std::memcpy(&u.dataType, &raw, sizeof raw);
    for (double& d : u.value.d)
        d = value;
    u.name = name;
    return u;
}

// Several entries name u_value or u_matrix again with other types, so one program receives
// conflicting entries in this order. The names u_missing and the very long one are not declared in
// kFragmentText.
AcArray<GLTFUtils::UniformsData> OddUniforms()
{
    AcArray<GLTFUtils::UniformsData> uniforms;
    uniforms.append(Uniform("u_value", GLTFUtils::SEM_NONE, GLTFUtils::DT_FLOAT, kNaN));
    uniforms.append(Uniform("u_matrix", GLTFUtils::SEM_NONE, GLTFUtils::DT_FLOAT_MAT4, kInf));
    uniforms.append(Uniform("u_vector", GLTFUtils::SEM_NONE, GLTFUtils::DT_FLOAT_MAT4, 1.0)); // wider than declared
    uniforms.append(Uniform("u_value", GLTFUtils::SEM_NONE, GLTFUtils::DT_FLOAT_MAT4, 1.0));
    uniforms.append(Uniform("u_value", -3, GLTFUtils::DT_FLOAT, 1.0));
    uniforms.append(Uniform("u_value", 0x7FFFFFFF, 0x7FFFFFFF, 1.0));
    uniforms.append(Uniform("u_matrix", GLTFUtils::SEM_MODELVIEW, GLTFUtils::DT_FLOAT, 0)); // a matrix semantic on a float
    uniforms.append(Uniform("u_missing", GLTFUtils::SEM_NONE, GLTFUtils::DT_FLOAT_VEC4, 2.0));
    uniforms.append(Uniform("", GLTFUtils::SEM_NONE, GLTFUtils::DT_FLOAT, 2.0));
    uniforms.append(Uniform(VeryLongName('u'), GLTFUtils::SEM_PROJECTION, GLTFUtils::DT_FLOAT_MAT4, 2.0));
    uniforms.append(Uniform(NameWithNul("u_value", "x"), GLTFUtils::SEM_NONE, GLTFUtils::DT_INT, 2.0));
    uniforms.append(Uniform("u_value", GLTFUtils::SEM_NONE, GLTFUtils::DT_SAMPLER_2D, 2.0));
    return uniforms;
}

// A hex escape takes in every hex digit that follows it, so the text right after the last \xff
// must not begin with one; here the newline escape ends it.
const char* const kUnclosedUniformBlock = "uniform mat4 a;\xff\xff\xff\xff\nuniform mat_ u;\nvoid main() {\n";

TEST_F(MaterialBadInput, ProgramsWithOddUniformsAndTextsThatDoNotCompile)
{
    AcArray<GLTFUtils::UniformsData> uniforms = OddUniforms();
    AcArray<GLTFUtils::UniformsData> none;
    // The program text is valid, so the missing material is the only reason for the refusal.
    EXPECT_FALSE(CCreateGLTFObj::GenerateProgram("badinput/no-such-material", kVertexText, Unique("vp").c_str(), none,
                                                 true, true));

    const CString good(Unique("program-material").c_str());
    ASSERT_TRUE(CCreateGLTFObj::CreateMaterial(good));
    // The results of these two calls are not checked: the odd uniforms may be refused or taken, as
    // long as the drawing below survives.
    CCreateGLTFObj::GenerateProgram(good, kVertexText, Unique("vp").c_str(), none, true, true);
    CCreateGLTFObj::GenerateProgram(good, kFragmentText, Unique("fp").c_str(), uniforms, false, true);
    DrawWith(good);
    ExpectStillUsable("odd uniforms");

    struct Text {
        const char* what;
        CString text;
        bool compiles;
    };
    const Text texts[] = {
        {"an empty text", "", false},
        {"words that are no program", "this is not a shader", false},
        {"a text cut in the middle", "#version 120\nvoid main() { gl_Position = ", false},
        {"a NUL inside the text", NameWithNul(kVertexText, "garbage after the NUL"), true}, // the part before it
        // The driver reads no further than such a byte and compiles the part before it.
        {"a byte past 127, then garbage", CString(kVertexText) + "\xff garbage { {", false},
        // The engine reads the uniforms from the text itself: this sent its
        // reading round for ever (the bytes past 127 keep its compile from
        // failing first).
        {"a uniform of a type the engine does not know, then a brace never closed",
         kUnclosedUniformBlock, false},
    };
    for (const auto& [what, text, compiles] : texts) {
        SCOPED_TRACE(what);
        const CString material(Unique("broken-program").c_str());
        // A new material for each text, so that no program from an earlier text is left in the
        // pass.
        ASSERT_TRUE(CCreateGLTFObj::CreateMaterial(material));
        // No exception is caught: the engine may refuse the text outright.
        try {
            // A returned result must equal the row's flag. An Ogre::Exception skips the comparison
            // and is accepted for any row, while an exception of another type fails the test.
            EXPECT_EQ(CCreateGLTFObj::GenerateProgram(material, text, Unique("broken-vp").c_str(), uniforms, true, true),
                      compiles);
        } catch (const Ogre::Exception&) {
        }
        // Added even when the vertex text was refused, so the material is also drawn with a
        // fragment program beside a failed vertex program.
        CCreateGLTFObj::GenerateProgram(material, kFragmentText, Unique("fp").c_str(), uniforms, false, true);
        DrawWith(material);
        ExpectStillUsable(what);
    }

    // HLSL has no compiler on this render system.
    const CString hlsl(Unique("hlsl").c_str());
    ASSERT_TRUE(CCreateGLTFObj::CreateMaterial(hlsl));
    CCreateGLTFObj::GenerateProgram(hlsl, "float4 VS() : POSITION { return 0; }", Unique("hlsl-vp").c_str(), none, true,
                                    false);
    DrawWith(hlsl);
    ExpectStillUsable("an HLSL program");
}

TEST_F(MaterialBadInput, UniformValuesThatDoNotFit)
{
    const CString material(Unique("values").c_str());
    ASSERT_TRUE(CCreateGLTFObj::CreateMaterial(material));
    AcArray<GLTFUtils::UniformsData> none;
    // Both programs get no uniforms here, so the values come from the SetUniformValve calls alone.
    CCreateGLTFObj::GenerateProgram(material, kVertexText, Unique("vp").c_str(), none, true, true);
    CCreateGLTFObj::GenerateProgram(material, kFragmentText, Unique("fp").c_str(), none, false, true);

    EXPECT_FALSE(CCreateGLTFObj::SetUniformValve("badinput/no-such-material", "u_value", 1.0));
    AcArray<AcGeMatrix3d> matrices;
    EXPECT_FALSE(CCreateGLTFObj::SetUniformValve("badinput/no-such-material", "u_matrix", matrices));
    // 1e300 is finite as a double but far beyond the float range of about 3.4e38, so it does not
    // fit the declared float.
    for (double value : {kNaN, kInf, -kInf, 1e300}) {
        EXPECT_TRUE(CCreateGLTFObj::SetUniformValve(material, "u_value", value));
        // A uniform that the program does not declare still gives true; only a missing material
        // gives false.
        EXPECT_TRUE(CCreateGLTFObj::SetUniformValve(material, "u_missing", value));
        EXPECT_TRUE(CCreateGLTFObj::SetUniformValve(material, VeryLongName('v'), value));
    }
    EXPECT_TRUE(CCreateGLTFObj::SetUniformValve(material, "u_matrix", matrices)) << "no matrices";
    AcGeMatrix3d nan;
    nan.entry[0][0] = kNaN;
    // Forty matrices for a uniform declared as a single mat4, after the empty array above: too
    // few, then too many.
    for (int i = 0; i < 40; ++i)
        matrices.append(nan);
    EXPECT_TRUE(CCreateGLTFObj::SetUniformValve(material, "u_matrix", matrices)) << "more matrices than declared";
    DrawWith(material);

    // A pass without programs: the engine's exception, as documented.
    EXPECT_THROW(CCreateGLTFObj::SetUniformValve(kSentinelMaterial, "u_value", 1.0), Ogre::Exception);
    EXPECT_THROW(CCreateGLTFObj::SetUniformValve(kSentinelMaterial, "u_matrix", matrices), Ogre::Exception);
    ExpectStillUsable("uniform values");
}

TEST_F(MaterialBadInput, GlslProgramsUnderTakenNamesAndWithOddUniforms)
{
    const CString material(Unique("glsl").c_str());
    ASSERT_TRUE(CCreateGLTFObj::CreateMaterial(material));
    AcArray<GLTFUtils::UniformParam> params;
    GLTFUtils::UniformParam p;
    std::int32_t raw = -9;
    std::memcpy(&p.semantic, &raw, sizeof raw);
    p.dataType = GLTFUtils::DT_FLOAT_MAT4;
    p.name = "u_matrix";
    params.append(p);
    // The record is reused after the append, so the second parameter keeps the matrix type and
    // changes only semantic and name.
    p.semantic = GLTFUtils::SEM_MODELVIEW;
    p.name = VeryLongName('p');
    params.append(p);
    const CString program(Unique("glsl-fp").c_str());
    EXPECT_TRUE(CCreateGLTFObj::GenerateProgram_GLSL(material, kFragmentText, program, params, false));
    DrawWith(material);
    // The same program name again is the engine's error.
    EXPECT_THROW(CCreateGLTFObj::GenerateProgram_GLSL(material, kFragmentText, program, params, false), Ogre::Exception);
    EXPECT_FALSE(CCreateGLTFObj::GenerateProgram_GLSL("badinput/no-such-material", kFragmentText, Unique("x").c_str(),
                                                      params, false));
    // The material exists and the program name is new, so only the text can cause this refusal.
    EXPECT_FALSE(CCreateGLTFObj::GenerateProgram_GLSL(material, kUnclosedUniformBlock, Unique("x").c_str(), params,
                                                      false))
        << "a text whose uniforms the engine cannot read";
    // Draws again after the throw and the two refusals: the program attached by the first call
    // must have survived them.
    DrawWith(material);
    ExpectStillUsable("GLSL programs");
}

} // namespace
