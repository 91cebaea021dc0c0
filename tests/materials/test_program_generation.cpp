// GenerateProgram: programs attached to technique materials and drawn, the
// program cache, uniform binding by semantic and by value, compile errors.
#include "MaterialTestSupport.h"
#include "Shaders.h"

#include <OgreHighLevelGpuProgram.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <OgreLogManager.h>
#include <OgreMath.h>

namespace {

using namespace mattest;
using vexatest::Near;
using GLTFUtils::UniformsData;
using Params = Ogre::GpuProgramParameters;

// Tests make a material, attach programs to it with Generate, then either draw a quad and read
// pixels or inspect the pass and its parameters. Program names matter as much as sources: the
// cache test below shows that a repeated name brings back the earlier program, so a test that
// wants a new one passes its name through Unique.
class ProgramGenerationTest : public vexatest::EngineTest {
protected:
    std::string NewMaterial() { return NewProgramMaterial("programmed"); }

    // The array is taken by value, so callers can pass the temporary from ArrayOf while
    // GenerateProgram gets a named array. The result is GenerateProgram's own verdict; glsl set to
    // false asks for an HLSL program instead.
    static bool Generate(const std::string& material, const char* source, const std::string& program,
                         AcArray<UniformsData> uniforms, bool vertex, bool glsl = true)
    {
        return CCreateGLTFObj::GenerateProgram(CString(material.c_str()), CString(source), CString(program.c_str()),
                                               uniforms, vertex, glsl);
    }

    // A material drawing u_colour through the model-view-projection matrix.
    std::string ColourMaterial(const Ogre::ColourValue& colour)
    {
        const std::string material = NewMaterial();
        // EXPECT is used because the ASSERT macros of googletest return without a value, which a
        // function returning a string cannot do. A failure here is recorded and the caller goes on
        // with the material's name.
        EXPECT_TRUE(Generate(material, kMvpVertex, Unique("mvp_vs"),
                             ArrayOf({Semantic("u_mvp", GLTFUtils::SEM_MODELVIEWPROJECTION, GLTFUtils::DT_FLOAT_MAT4)}),
                             true));
        // Alpha is fixed at 1.0, so the alpha of the colour passed in plays no part.
        EXPECT_TRUE(Generate(material, kUniformColourFragment, Unique("colour_fs"),
                             ArrayOf({Value("u_colour", GLTFUtils::DT_FLOAT_VEC4, {colour.r, colour.g, colour.b, 1.0})}),
                             false));
        return material;
    }

    // A material whose vertex program places the quad; its fragment program is the test's.
    std::string MvpMaterial()
    {
        const std::string material = NewMaterial();
        // Compiling a fragment program can be checked without this, but drawing it needs a vertex
        // program that puts the quad on screen.
        EXPECT_TRUE(Generate(material, kMvpVertex, Unique("mvp_vs"),
                             ArrayOf({Semantic("u_mvp", GLTFUtils::SEM_MODELVIEWPROJECTION, GLTFUtils::DT_FLOAT_MAT4)}),
                             true));
        return material;
    }

    // A quad of the material alone on screen shows red at its centre.
    bool DrawsRed(const std::string& material)
    {
        // Clearing first matters because callers draw several materials in one test, and a quad
        // left from an earlier one could supply the red pixel.
        engine().ClearScene();
        AddQuad(material, QuadSpec());
        return Near(PixelAt(engine().Render(), 0, 0), Ogre::ColourValue::Red);
    }

    // Looks the uniform up by name and points into the parameters' own float storage, so the
    // pointer must not outlive params. An unknown name makes Ogre throw. Integer uniforms are read
    // through getIntPointer instead.
    static const float* Floats(const Params& params, const char* name)
    {
        return params.getFloatPointer(params.getConstantDefinition(name).physicalIndex);
    }
};

TEST_F(ProgramGenerationTest, TechniqueProgramsDrawInPlaceLitByTheirNormal)
{
    const std::string material = NewMaterial();
    // Model-view and projection are bound apart from each other here, and the normal matrix is
    // asked for as a mat3, so this covers three semantics that the combined matrix of the other
    // tests does not.
    ASSERT_TRUE(Generate(material, kLitVertex, Unique("lit_vs"),
                         ArrayOf({Semantic("u_modelView", GLTFUtils::SEM_MODELVIEW, GLTFUtils::DT_FLOAT_MAT4),
                                  Semantic("u_projection", GLTFUtils::SEM_PROJECTION, GLTFUtils::DT_FLOAT_MAT4),
                                  Semantic("u_normalMatrix", GLTFUtils::SEM_MODELVIEWINVERSETRANSPOSE,
                                           GLTFUtils::DT_FLOAT_MAT3)}),
                         true));
    ASSERT_TRUE(Generate(material, kNormalColourFragment, Unique("lit_fs"), AcArray<UniformsData>(), false));

    // A tilted normal under a non-uniform scale and a quarter turn: only the
    // inverse transpose of the model-view keeps it perpendicular.
    Ogre::SceneNode* node = engine().scene->getRootSceneNode()->createChildSceneNode();
    // With the scale the quad's half extents become 0.4 by 0.4, and the quarter turn about z keeps
    // that square. Around (0.3, 0.2) it covers x from -0.1 to 0.7 and y from -0.2 to 0.6, which
    // decides the sample points below.
    node->setPosition(0.3f, 0.2f, 0.0f);
    node->setOrientation(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Z));
    node->setScale(2.0f, 1.0f, 1.0f);
    QuadSpec q;
    q.halfWidth = 0.2f;
    q.halfHeight = 0.4f;
    const Ogre::Vector3 normal = Ogre::Vector3(1, 1, 0).normalisedCopy();
    q.normal = normal;
    AddQuad(material, q, node);

    // Dividing x by the scale of 2 is the inverse transpose of the scale. The normal (0.707,
    // 0.707, 0) becomes (0.447, 0.894, 0) after normalising, and the turn makes it (-0.894, 0.447,
    // 0). Scaling it like a position would give (-0.447, 0.894, 0), a clearly different colour.
    const Ogre::Vector3 expectedNormal =
        (node->getOrientation() * Ogre::Vector3(normal.x / 2.0f, normal.y, normal.z)).normalisedCopy();
    // Maps components from [-1, 1] to [0, 1], so the expected colour is about (0.053, 0.724, 0.5).
    const Ogre::ColourValue lit(expectedNormal.x * 0.5f + 0.5f, expectedNormal.y * 0.5f + 0.5f,
                                expectedNormal.z * 0.5f + 0.5f);
    const vexatest::Frame frame = engine().Render();
    // Local u < 0.5 lies below the node's centre after the quarter turn.
    EXPECT_TRUE(Near(PixelAt(frame, 0.3f, 0.0f), lit, 0.03f)) << PixelAt(frame, 0.3f, 0.0f) << " wanted " << lit;
    // World y 0.45 is 0.25 above the centre, which is local x 0.125 after undoing the turn and the
    // scale. That lies in the half with u above 0.5, where half the brightness is expected.
    // Without the scale the quad would end at y 0.4 and this point would miss it.
    EXPECT_TRUE(Near(PixelAt(frame, 0.3f, 0.45f), lit * 0.5f, 0.03f)) << PixelAt(frame, 0.3f, 0.45f);
    // This point is 0.35 to the right of the centre, near the edge at 0.7, so it checks the extent
    // along the quad's local y.
    EXPECT_TRUE(Near(PixelAt(frame, 0.65f, 0.1f), lit, 0.03f));
    EXPECT_TRUE(Near(PixelAt(frame, -0.3f, 0.2f), Ogre::ColourValue::Black)) << "outside the placed quad";
    EXPECT_TRUE(Near(PixelAt(frame, 0.3f, -0.3f), Ogre::ColourValue::Black));
}

TEST_F(ProgramGenerationTest, SamplerUniformsPickTheirTextureUnit)
{
    const std::string red = Unique("red"), green = Unique("green");
    MakeSolidTexture(red, Ogre::ColourValue::Red);
    MakeSolidTexture(green, Ogre::ColourValue::Green);
    const std::string material = Unique("twotextures");
    GLTFUtils::QKMaterialData colours;
    SetColours(colours, Ogre::ColourValue::White);
    AcArray<GLTFUtils::QKTextureData> samplers;
    // One sampler entry for each of the two texture names, left at its defaults.
    samplers.setLogicalLength(2);
    ASSERT_TRUE(CCreateGLTFObj::CreateMaterial(Names({red, green}), CString(material.c_str()), samplers,
                                               Technique({}), colours));
    ASSERT_TRUE(Generate(material, kMvpVertex, Unique("tex_vs"),
                         ArrayOf({Semantic("u_mvp", GLTFUtils::SEM_MODELVIEWPROJECTION, GLTFUtils::DT_FLOAT_MAT4)}),
                         true));
    const char* sampling = R"(
precision highp float;
uniform sampler2D u_texture;
void main() { gl_FragColor = texture2D(u_texture, vec2(0.5, 0.5)); }
)";
    // The value 1 is a texture unit, not a colour or a handle. A GLSL sampler that is never set
    // reads unit 0, which holds the red texture, so green shows that the number arrived.
    ASSERT_TRUE(
        Generate(material, sampling, Unique("tex_fs"), ArrayOf({IntValue("u_texture", GLTFUtils::DT_SAMPLER_2D, 1)}),
                 false));
    AddQuad(material, QuadSpec());
    EXPECT_TRUE(Near(PixelAt(engine().Render(), 0, 0), Ogre::ColourValue::Green));
}

TEST_F(ProgramGenerationTest, TheCacheReusesTheFirstProgramOfAName)
{
    const std::string program = Unique("shared_fs");
    // Both materials start with a working red fragment program. If the later call failed to attach
    // the shared one, red would show instead of blue, and if it compiled its own source, green
    // would.
    const std::string first = ColourMaterial(Ogre::ColourValue::Red);
    const char* blue = "precision highp float;\nvoid main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }\n";
    const char* green = "precision highp float;\nvoid main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";
    ASSERT_TRUE(Generate(first, blue, program, AcArray<UniformsData>(), false));
    const std::string second = ColourMaterial(Ogre::ColourValue::Red);
    // Source and language both differ from the first call, yet the call succeeds, because the name
    // is already known and the existing program is attached as it is.
    EXPECT_TRUE(Generate(second, green, program, AcArray<UniformsData>(), false, /*glsl=*/false));

    EXPECT_EQ(PassOf(second)->getFragmentProgramName(), program);
    Ogre::HighLevelGpuProgramPtr made = Ogre::HighLevelGpuProgramManager::getSingleton().getByName(program);
    ASSERT_TRUE(made);
    // The language stays that of the first call, so the glsl=false of the second call was ignored
    // along with its text.
    EXPECT_EQ(made->getLanguage(), "glsl");
    QuadSpec left, right;
    // With a half width of 0.3 the quads cover x from -0.8 to -0.2 and from 0.2 to 0.8, so they do
    // not overlap and one frame can show both materials.
    left.centreX = -0.5f;
    left.halfWidth = 0.3f;
    right = left;
    right.centreX = 0.5f;
    AddQuad(first, left);
    AddQuad(second, right);
    const vexatest::Frame frame = engine().Render();
    EXPECT_TRUE(Near(PixelAt(frame, -0.5f, 0), Ogre::ColourValue::Blue));
    EXPECT_TRUE(Near(PixelAt(frame, 0.5f, 0), Ogre::ColourValue::Blue)) << "the second source has no effect";
}

TEST_F(ProgramGenerationTest, AProgramThatDoesNotCompileIsReportedEachTimeItIsUsed)
{
    const std::string program = Unique("broken_fs");
    const char* broken = "void main() { this is not glsl }";
    EXPECT_FALSE(Generate(NewMaterial(), broken, program, AcArray<UniformsData>(), false));
    const std::string again = NewMaterial();
    // The text passed now is a valid one, so a true result would mean either that the name was
    // compiled afresh or that a cached program was taken as good without asking whether it
    // compiled.
    EXPECT_FALSE(Generate(again, kUniformColourFragment, program, AcArray<UniformsData>(), false))
        << "the cached program is still the broken one";
    EXPECT_EQ(PassOf(again)->getFragmentProgramName(), program) << "it is attached all the same";
}

// This GL's GLSL compiler takes the first byte past 127 for the end of the
// text and reports a clean compile of what stood before it. GLSL has no such
// characters outside comments, and the engine's preprocessor removes
// comments and left-out blocks before the driver reads the text.
TEST_F(ProgramGenerationTest, TextsTheDriverReadsOnlyUpToAByteBeyond127DoNotPassForCompiled)
{
    // A complete program by itself, so a compiler that stops at a later high byte has nothing to
    // complain about. Red also lets DrawsRed confirm that the accepted texts really run.
    const std::string red = "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n";
    struct Case {
        const char* what;
        std::string text;
        bool compiles;
    };
    // What counts is whether code is left unread behind the byte. In the last case only a line end
    // follows the high bytes, so nothing is lost and the program is accepted. When adding cases,
    // note that a C++ hex escape swallows all hex digits after it, so follow the byte with a
    // space, a backslash or the closing quote.
    const Case cases[] = {
        {"a whole program, then a letter past 127 and words no compiler takes", red + "\xc3\xa9 is not glsl\n", false},
        {"a byte past 127, then an unclosed function", red + "\xff\nvoid f() {\n", false},
        {"a byte past 127 inside a statement", "void main() { gl_FragColor = \xff vec4(1.0); }\n", false},
        {"words no compiler takes, without such a byte", "void main() { this is not glsl }\n", false},
        {"letters past 127 in a line comment", "// caf\xc3\xa9\n" + red, true},
        {"letters past 127 in a block comment", "/* caf\xc3\xa9\n \xff */\n" + red, true},
        {"letters past 127 in a block the preprocessor leaves out", "#if 0\ncaf\xc3\xa9\n#endif\n" + red, true},
        {"bytes past 127 after the last of the code", red + "\xc3\xa9\xff\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The name is made once per case, outside the inner loop, so the first round compiles the
        // text and the second finds the program in the cache. Making it inside would leave the
        // cached path untested.
        const std::string program = Unique("partly_read_fs");
        for (const char* made : {"the program made", "the cached program"}) {
            // A new material for each round, so that a red quad in the second round comes from
            // attaching the cached program and not from the first round's pass.
            const std::string material = MvpMaterial();
            EXPECT_EQ(Generate(material, c.text.c_str(), program, AcArray<UniformsData>(), false), c.compiles) << made;
            if (c.compiles) {
                EXPECT_TRUE(DrawsRed(material)) << made;
            }
        }
        const std::string material = MvpMaterial();
        AcArray<GLTFUtils::UniformParam> none;
        // This entry point takes UniformParam instead of UniformsData and gets a program name of
        // its own, so its verdict does not come from the program made in the loop above.
        EXPECT_EQ(CCreateGLTFObj::GenerateProgram_GLSL(CString(material.c_str()), CString(c.text.c_str()),
                                                       CString(Unique("partly_read_glsl").c_str()), none, false),
                  c.compiles)
            << "GenerateProgram_GLSL";
        if (c.compiles) {
            EXPECT_TRUE(DrawsRed(material)) << "GenerateProgram_GLSL";
        }
    }
}

// What the engine logged while it lived.
class LoggedLines : public Ogre::LogListener {
public:
    // The log keeps a bare pointer to its listener, so the destructor has to take it out again,
    // and the default log must exist for as long as this object does.
    LoggedLines() { Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this); }
    ~LoggedLines() override { Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this); }
    // The last argument, with which a listener can suppress a message, is left untouched, so
    // messages still reach the log as usual.
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&, bool&) override
    {
        lines.push_back(message);
    }
    // "S:L(C)" of the first error logged for the program.
    std::string ErrorPlaceOf(const std::string& program) const
    {
        // rfind with position 0 tests whether the line starts with the prefix. A line going on
        // with "0:2(1): error" after it yields "0:2(1)". Should ": error" be absent, the count
        // becomes huge and substr returns the rest of the line. If no line starts with the prefix
        // the result is "(none)".
        const std::string prefix = "Program '" + program + "' is not supported: '" + program + "' ";
        for (const std::string& line : lines)
            if (line.rfind(prefix, 0) == 0)
                return line.substr(prefix.size(), line.find(": error", prefix.size()) - prefix.size());
        return "(none)";
    }
    std::vector<std::string> lines;
};

// The line the library logs places the byte as the compiler places an error
// standing there (the same text with a character GLSL does not have in its
// place shows where): after line directives, which number the next line N in
// GLSL ES and from GLSL 3.30 on and N + 1 before, and with the blanks that
// start a line counted as one column.
TEST_F(ProgramGenerationTest, TheUnreadCodeIsLoggedWhereTheCompilerWouldPlaceAnError)
{
    const std::string red = "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }";
    // Each text holds exactly one '@', which marks where the unread code begins. They vary what
    // moves the reported place: the version, a line directive with or without a source string
    // number, leading and inner blanks, and code on the same line or on the next.
    const std::string texts[] = {
        red + "\n@ is not glsl\n",
        "#version 120\n\n" + red + " @ f();\n",
        "#version 120\n#line 40\n" + red + "\n\n  @ f();\n",
        "#version 120\n#line 7 3\n" + red + "\n@ f();\n",
        "#version 100\n#line 7 3\n" + red + "\n@ f();\n",
        "#version 330\nout vec4 c;\n#line 7 3\nvoid main() { c = vec4(1.0); }\n@ f();\n",
        "#line 7 3\n" + red + "\n@ f();\n",
        red + "\n\t \t@ f();\n",
        red + "\n f(  \t  x  @ f();\n",
        "precision mediump float;\n" + red + "\n@\n int f;\n",
    };
    for (const std::string& withInvalid : texts) {
        SCOPED_TRACE(withInvalid);
        std::string withHighByte = withInvalid;
        // One byte replaces one byte, so line and column stay the same in both texts and the two
        // reported places can be compared directly.
        withHighByte[withHighByte.find('@')] = '\xe9';
        // Two names are needed both to keep the cache from answering the second call and to let
        // ErrorPlaceOf tell the two programs' log lines apart.
        const std::string invalid = Unique("invalid_fs"), highByte = Unique("high_byte_fs");
        // Created inside the loop, so it holds the messages of this text's two calls only.
        LoggedLines log;
        EXPECT_FALSE(Generate(NewMaterial(), withInvalid.c_str(), invalid, AcArray<UniformsData>(), false));
        EXPECT_FALSE(Generate(NewMaterial(), withHighByte.c_str(), highByte, AcArray<UniformsData>(), false));
        // The expected place is taken from the compiler's own report for the '@' text instead of
        // fixed numbers, since line directives count differently between GLSL versions.
        EXPECT_EQ(log.ErrorPlaceOf(highByte), log.ErrorPlaceOf(invalid));
    }
}

TEST_F(ProgramGenerationTest, MissingMaterialMakesNothing)
{
    const std::string program = Unique("never_vs");
    // The false result alone would not tell whether a program was left behind under this name, so
    // the manager is asked as well.
    EXPECT_FALSE(Generate("no such material", kMvpVertex, program, AcArray<UniformsData>(), true));
    EXPECT_FALSE(Ogre::HighLevelGpuProgramManager::getSingleton().resourceExists(program));
    // Not cached either: a later call with a material makes it.
    EXPECT_TRUE(Generate(NewMaterial(), kMvpVertex, program, AcArray<UniformsData>(), true));
    EXPECT_TRUE(Ogre::HighLevelGpuProgramManager::getSingleton().resourceExists(program));
}

TEST_F(ProgramGenerationTest, GltfTextsWithoutVersionCompileAndLinkAsGlslEs)
{
    // A vertex shader with no precision line of its own beside a fragment
    // shader that has one: both are GLSL ES and must link together.
    const std::string material = NewMaterial();
    // GLSL ES gives floats in a vertex shader a default precision but gives a fragment shader
    // none, which is why only the fragment text has to state one.
    const char* vertex = "attribute vec3 VXvertex;\nuniform mat4 u_mvp;\n"
                         "void main() { gl_Position = u_mvp * vec4(VXvertex, 1.0); }\n";
    const char* fragment = "precision mediump float;\nvoid main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";
    ASSERT_TRUE(Generate(material, vertex, Unique("es_vs"),
                         ArrayOf({Semantic("u_mvp", GLTFUtils::SEM_MODELVIEWPROJECTION, GLTFUtils::DT_FLOAT_MAT4)}),
                         true));
    ASSERT_TRUE(Generate(material, fragment, Unique("es_fs"), AcArray<UniformsData>(), false));
    // Linking needs both programs, so two successful calls do not prove it. The green pixel does.
    AddQuad(material, QuadSpec());
    EXPECT_TRUE(Near(PixelAt(engine().Render(), 0, 0), Ogre::ColourValue::Green));
}

TEST_F(ProgramGenerationTest, GlEsGuardsKeepTheirPrecisionLines)
{
    // glTF exporters guard the precision line; the engine's own preprocessor
    // runs first and must see GL_ES defined for GLSL ES texts.
    const char* guarded = "#ifdef GL_ES\nprecision highp float;\n#endif\nuniform vec4 u_colour;\n"
                          "void main() { float k = 1.0; gl_FragColor = u_colour * k; }\n";
    // The guard must hold both for a text without a version and for one that states version 100.
    // The prefix goes in front because a version directive has to come before any other code.
    for (const char* prefix : {"", "#version 100\n"}) {
        engine().ClearScene();
        const std::string material = NewMaterial();
        ASSERT_TRUE(Generate(material, kMvpVertex, Unique("guard_vs"),
                             ArrayOf({Semantic("u_mvp", GLTFUtils::SEM_MODELVIEWPROJECTION, GLTFUtils::DT_FLOAT_MAT4)}),
                             true));
        EXPECT_TRUE(Generate(material, (std::string(prefix) + guarded).c_str(), Unique("guard_fs"),
                             ArrayOf({Value("u_colour", GLTFUtils::DT_FLOAT_VEC4, {0, 1, 0, 1})}), false))
            << "with prefix '" << prefix << "'";
        AddQuad(material, QuadSpec());
        EXPECT_TRUE(Near(PixelAt(engine().Render(), 0, 0), Ogre::ColourValue::Green));
    }
}

TEST_F(ProgramGenerationTest, DesktopGlslOnAMaterialMadeWithTheEngine)
{
    // As the post-processing effects use it: their own material, GLSL 1.20 text.
    const std::string material = Unique("engine_made");
    Ogre::MaterialManager::getSingleton().create(material, "General");
    // ftransform belongs to desktop GLSL and takes its matrices from the fixed-function state, so
    // no matrix uniform is bound. It would not compile as GLSL ES, so success shows that the
    // stated version is respected.
    const char* vertex = "#version 120\nvoid main() { gl_Position = ftransform(); }\n";
    const char* fragment = "#version 120\nuniform vec4 tint;\nvoid main() { gl_FragColor = max(tint, 0.0); }\n";
    ASSERT_TRUE(Generate(material, vertex, Unique("pp_vs"), AcArray<UniformsData>(), true));
    ASSERT_TRUE(Generate(material, fragment, Unique("pp_fs"),
                         ArrayOf({Value("tint", GLTFUtils::DT_FLOAT_VEC4, {1, 1, 0, 1})}), false));
    AddQuad(material, QuadSpec());
    EXPECT_TRUE(Near(PixelAt(engine().Render(), 0, 0), Ogre::ColourValue(1, 1, 0)));
}

TEST_F(ProgramGenerationTest, SemanticsBecomeEngineConstantsAndOthersValues)
{
    const char* fragment = R"(
precision highp float;
uniform float u_time;
uniform float u_roadAlpha;
uniform vec4 u_normalsAsVec4;
uniform vec2 u_pair;
uniform float u_next;
uniform mat3 u_rows;
uniform mat4 u_embedded;
uniform mat4 u_full;
uniform int u_count;
void main()
{
    gl_FragColor = vec4(u_time + u_roadAlpha + u_pair.x + u_pair.y + u_next + u_rows[0][0] + u_embedded[0][0]
                        + u_full[0][0] + float(u_count)) + u_normalsAsVec4;
}
)";
    const std::string material = NewMaterial();
    // u_next is listed before u_pair although the shader declares it after. If the vec2 wrote all
    // four of its numbers, the 3 would overwrite the 7 already stored. u_unknown and u_untyped are
    // not declared in the shader, and the call must still succeed. No quad is drawn; the bindings
    // are read back from the pass.
    ASSERT_TRUE(Generate(
        material, fragment, Unique("bound_fs"),
        ArrayOf({Semantic("u_time", GLTFUtils::SEM_OGRETIME_0_X, GLTFUtils::DT_FLOAT),
                 Value("u_roadAlpha", GLTFUtils::DT_FLOAT, {0.25}, GLTFUtils::SEM_OGREROADALPHA),
                 Value("u_normalsAsVec4", GLTFUtils::DT_FLOAT_VEC4, {9, 9, 9, 9},
                       GLTFUtils::SEM_MODELVIEWINVERSETRANSPOSE),
                 Value("u_next", GLTFUtils::DT_FLOAT, {7}),
                 Value("u_pair", GLTFUtils::DT_FLOAT_VEC2, {1, 2, 3, 4}),
                 Value("u_rows", GLTFUtils::DT_FLOAT_MAT3, {1, 2, 3, 4, 5, 6, 7, 8, 9}),
                 Value("u_embedded", GLTFUtils::DT_FLOAT_MAT3, {1, 2, 3, 4, 5, 6, 7, 8, 9}),
                 Value("u_full", GLTFUtils::DT_FLOAT_MAT4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),
                 IntValue("u_count", GLTFUtils::DT_INT, 5), Value("u_unknown", GLTFUtils::DT_FLOAT, {1}),
                 Value("u_untyped", GLTFUtils::DT_NONE, {1})}),
        false));
    const Params& params = *PassOf(material)->getFragmentProgramParameters();

    // A non-null entry means the engine refreshes the uniform by itself; null means that whatever
    // was written into it stays. The checks below use this to tell the two kinds of binding apart.
    const Params::AutoConstantEntry* time = params.findAutoConstantEntry("u_time");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->paramType, Params::ACT_TIME_0_X);
    EXPECT_EQ(time->fData, 100.0f) << "a cycle of 100 seconds";

    EXPECT_EQ(params.findAutoConstantEntry("u_roadAlpha"), nullptr);
    EXPECT_EQ(Floats(params, "u_roadAlpha")[0], 0.25f) << "host-set semantics carry their value";
    EXPECT_EQ(params.findAutoConstantEntry("u_normalsAsVec4"), nullptr) << "no constant for a vec4";
    // The given value was 9, so 0 shows that a matrix semantic on a vec4 is skipped entirely and
    // does not fall back to its value.
    EXPECT_EQ(Floats(params, "u_normalsAsVec4")[0], 0.0f) << "and no value either";

    // The overwrite check below proves something only if u_next directly follows u_pair in the
    // buffer, so the layout is asserted first.
    ASSERT_EQ(params.getConstantDefinition("u_next").physicalIndex,
              params.getConstantDefinition("u_pair").physicalIndex + 2);
    EXPECT_EQ(Floats(params, "u_pair")[0], 1.0f);
    EXPECT_EQ(Floats(params, "u_pair")[1], 2.0f);
    EXPECT_EQ(Floats(params, "u_next")[0], 7.0f) << "a vec2 writes exactly two numbers";

    // A GLSL mat3 holds nine numbers: it gets the rows.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Floats(params, "u_rows")[i], i + 1.0f) << i;
    // A wider constant gets the 3x3 embedded in the identity 4x4.
    const float embedded[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1};
    // The shader declares u_embedded as mat4 while the value is a mat3. Copying nine numbers in a
    // run would put the 4 in the fourth place, where this expects 0.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Floats(params, "u_embedded")[i], embedded[i]) << i;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Floats(params, "u_full")[i], i + 1.0f) << i;
    EXPECT_EQ(*params.getIntPointer(params.getConstantDefinition("u_count").physicalIndex), 5);
}

TEST_F(ProgramGenerationTest, Mat3ValuesReachTheShaderAsRows)
{
    const std::string material = NewMaterial();
    ASSERT_TRUE(Generate(material, kMvpVertex, Unique("m3_vs"),
                         ArrayOf({Semantic("u_mvp", GLTFUtils::SEM_MODELVIEWPROJECTION, GLTFUtils::DT_FLOAT_MAT4)}),
                         true));
    // GLSL indexes columns first: column 0 is the first number of each row.
    const char* fragment = R"(
precision highp float;
uniform mat3 u_rows;
void main() { gl_FragColor = vec4(u_rows[0], 1.0); }
)";
    // The first numbers of the rows are 0.1, 0.4 and 0.7, and that is the colour expected. Without
    // the change from rows to columns, u_rows[0] would be the first row and show (0.1, 0.9, 0.9).
    ASSERT_TRUE(Generate(material, fragment, Unique("m3_fs"),
                         ArrayOf({Value("u_rows", GLTFUtils::DT_FLOAT_MAT3,
                                        {0.1, 0.9, 0.9, 0.4, 0.9, 0.9, 0.7, 0.9, 0.9})}),
                         false));
    AddQuad(material, QuadSpec());
    const Ogre::ColourValue shown = PixelAt(engine().Render(), 0, 0);
    EXPECT_TRUE(Near(shown, Ogre::ColourValue(0.1f, 0.4f, 0.7f), 0.02f)) << shown;
}

// An "hlsl" program on an engine without HLSL: the test's own factory keeps
// the parameters it is handed, so they can be read back.
class RecordingHlslProgram final : public Ogre::HighLevelGpuProgram {
public:
    RecordingHlslProgram(Ogre::ResourceManager* creator, const Ogre::String& name, Ogre::ResourceHandle handle,
                         const Ogre::String& group, bool isManual, Ogre::ManualResourceLoader* loader)
        : HighLevelGpuProgram(creator, name, handle, group, isManual, loader)
    {
        // The dictionary belongs to the class name, not to the object, and createParamDictionary
        // returns true just the first time. Later instances therefore share the two commands
        // registered here.
        if (createParamDictionary("RecordingHlslProgram")) {
            setupBaseParamDictionary();
            getParamDictionary()->addParameter(Ogre::ParameterDef("entry_point", "", Ogre::PT_STRING), &entryCommand);
            getParamDictionary()->addParameter(Ogre::ParameterDef("target", "", Ogre::PT_STRING), &targetCommand);
        }
    }
    // Reports the language as one that cannot run here, yet the test below expects GenerateProgram
    // to return true and to attach the program.
    bool isSupported() const override { return false; }
    const Ogre::String& getLanguage() const override { return language; }

    std::string entryPoint, target;
    static const Ogre::String language;

protected:
    // Nothing is compiled and no low-level program is made; the object exists to hold its
    // parameters.
    void loadFromSource() override {}
    void createLowLevelImpl() override {}
    void unloadHighLevelImpl() override {}
    // Creates empty mapping structures, so parameters can be made for the program although it has
    // no named constants.
    void buildConstantDefinitions() const override { createParameterMappingStructures(true); }

private:
    // The member pointer is a template argument, so one definition serves both strings and each
    // instantiation reads and writes its own field.
    template <std::string RecordingHlslProgram::*Field>
    struct Command final : Ogre::ParamCommand {
        Ogre::String doGet(const void* target) const override
        {
            // Ogre passes the object as a void pointer made from a StringInterface pointer. It
            // must be cast back to that type first and then down, because a direct cast would be
            // wrong if that base did not sit at the start of the object.
            return static_cast<const RecordingHlslProgram*>(static_cast<const Ogre::StringInterface*>(target))->*Field;
        }
        void doSet(void* target, const Ogre::String& value) override
        {
            static_cast<RecordingHlslProgram*>(static_cast<Ogre::StringInterface*>(target))->*Field = value;
        }
    };
    // Static because the shared dictionary keeps pointers to the commands, which must outlive the
    // instance that registered them.
    static Command<&RecordingHlslProgram::entryPoint> entryCommand;
    static Command<&RecordingHlslProgram::target> targetCommand;
};
const Ogre::String RecordingHlslProgram::language = "hlsl";
RecordingHlslProgram::Command<&RecordingHlslProgram::entryPoint> RecordingHlslProgram::entryCommand;
RecordingHlslProgram::Command<&RecordingHlslProgram::target> RecordingHlslProgram::targetCommand;

struct RecordingHlslFactory final : Ogre::HighLevelGpuProgramFactory {
    const Ogre::String& getLanguage() const override { return RecordingHlslProgram::language; }
    Ogre::GpuProgram* create(Ogre::ResourceManager* creator, const Ogre::String& name, Ogre::ResourceHandle handle,
                             const Ogre::String& group, bool isManual, Ogre::ManualResourceLoader* loader) override
    {
        // The raw pointer is handed over to the manager that asked for it; the factory keeps no
        // record of it.
        return new RecordingHlslProgram(creator, name, handle, group, isManual, loader);
    }
};

TEST_F(ProgramGenerationTest, HlslProgramsNameTheirEntryPointAndTarget)
{
    static RecordingHlslFactory factory; // outlives the engine's programs
    Ogre::HighLevelGpuProgramManager& manager = Ogre::HighLevelGpuProgramManager::getSingleton();
    // Adding the factory only when the language is missing leaves an engine's own HLSL support in
    // place and avoids a second registration if the test runs again in the same process.
    if (!manager.isLanguageSupported("hlsl"))
        manager.addFactory(&factory);
    const std::string material = NewMaterial();
    const std::string vs = Unique("hlsl_vs"), ps = Unique("hlsl_ps");
    // The last argument selects HLSL. Neither call states an entry point or a target, so the
    // values checked below must come from GenerateProgram.
    EXPECT_TRUE(Generate(material, "float4 VS() : POSITION { return 0; }", vs, AcArray<UniformsData>(), true, false));
    EXPECT_TRUE(Generate(material, "float4 PS() : COLOR { return 0; }", ps, AcArray<UniformsData>(), false, false));
    struct Case {
        std::string name;
        const char* entry;
        const char* target;
    } cases[] = {{vs, "VS", "vs_3_0"}, {ps, "PS", "ps_3_0"}};
    for (const Case& c : cases) {
        Ogre::HighLevelGpuProgramPtr program = manager.getByName(c.name);
        ASSERT_TRUE(program) << c.name;
        EXPECT_EQ(program->getLanguage(), "hlsl");
        // getParameter goes through the commands of the recording program and so returns what was
        // set on it: VS and vs_3_0 for the vertex program, PS and ps_3_0 for the fragment one.
        EXPECT_EQ(program->getParameter("entry_point"), c.entry);
        EXPECT_EQ(program->getParameter("target"), c.target);
    }
    EXPECT_EQ(PassOf(material)->getVertexProgramName(), vs);
    EXPECT_EQ(PassOf(material)->getFragmentProgramName(), ps);
}

} // namespace
