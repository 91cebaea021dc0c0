// GenerateProgram_GLSL and SetUniformValve: engine-supplied uniforms only,
// values changed after the material is built, matrix arrays for the vertex
// program.
#include "MaterialTestSupport.h"
#include "Shaders.h"

#include <OgreException.h>
#include <OgreHighLevelGpuProgramManager.h>

namespace {

using namespace mattest;
using vexatest::Near;
using GLTFUtils::UniformParam;
using GLTFUtils::UniformsData;
using Params = Ogre::GpuProgramParameters;

// The wrappers convert plain C++ strings to CString and hand the library's bool back unasserted,
// because some tests expect false or an Ogre exception. The usual order is material first, then
// its programs, then values: the value setters work through the programs of the material's pass,
// and on a pass without programs they throw.
class UniformValueTest : public vexatest::EngineTest {
protected:
    std::string NewMaterial() { return NewProgramMaterial("valued"); }

    // Program names come from Unique here, so callers don't have to keep them apart.
    static bool Generate(const std::string& material, const char* source, AcArray<UniformsData> uniforms, bool vertex)
    {
        return CCreateGLTFObj::GenerateProgram(CString(material.c_str()), CString(source),
                                               CString(Unique("valued_program").c_str()), uniforms, vertex, true);
    }

    // The program name is the caller's, unlike in Generate, because one test has to pass the same
    // name twice.
    static bool GenerateGlsl(const std::string& material, const char* source, const std::string& program,
                             AcArray<UniformParam> uniforms, bool vertex)
    {
        return CCreateGLTFObj::GenerateProgram_GLSL(CString(material.c_str()), CString(source),
                                                    CString(program.c_str()), uniforms, vertex);
    }

    static bool SetValue(const std::string& material, const char* uniform, double value)
    {
        return CCreateGLTFObj::SetUniformValve(CString(material.c_str()), CString(uniform), value);
    }

    // Reaches the same library function as SetValue; the argument type, a double or an array of
    // matrices, picks the overload.
    static bool SetMatrices(const std::string& material, const char* uniform, AcArray<AcGeMatrix3d> matrices)
    {
        return CCreateGLTFObj::SetUniformValve(CString(material.c_str()), CString(uniform), matrices);
    }
};

TEST_F(UniformValueTest, AValueSetLaterChangesTheNextFrame)
{
    const std::string material = NewMaterial();
    ASSERT_TRUE(Generate(material, kMvpVertex,
                         ArrayOf({Semantic("u_mvp", GLTFUtils::SEM_MODELVIEWPROJECTION, GLTFUtils::DT_FLOAT_MAT4)}),
                         true));
    const char* fragment = R"(
precision highp float;
uniform float u_level;
void main() { gl_FragColor = vec4(u_level, 0.0, 0.0, 1.0); }
)";
    // The uniform has both a semantic and a value. The value 0.1 has to reach the shader at build
    // time, as the first frame is checked before anything is set.
    ASSERT_TRUE(Generate(material, fragment,
                         ArrayOf({Value("u_level", GLTFUtils::DT_FLOAT, {0.1}, GLTFUtils::SEM_OGREROADALPHA)}), false));
    AddQuad(material, QuadSpec());
    EXPECT_NEAR(PixelAt(engine().Render(), 0, 0).r, 0.1f, 0.01f);
    // Two rounds show that a value can be replaced again after it has been set once. The loop ends
    // on 0.75, which a float holds exactly, so the stored constant can be compared for equality
    // afterwards.
    for (double level : {0.25, 0.75}) {
        ASSERT_TRUE(SetValue(material, "u_level", level));
        EXPECT_NEAR(PixelAt(engine().Render(), 0, 0).r, level, 0.01f);
    }
    // Both programs receive the value where they declare it.
    EXPECT_EQ(*PassOf(material)->getFragmentProgramParameters()->getFloatPointer(
                  PassOf(material)->getFragmentProgramParameters()->getConstantDefinition("u_level").physicalIndex),
              0.75f);
    // An unknown material is answered with false, whereas a known material without programs
    // throws.
    EXPECT_FALSE(SetValue("no such material", "u_level", 1.0));
}

TEST_F(UniformValueTest, MatrixArraysMoveGeometry)
{
    const std::string material = NewMaterial();
    // Row vector times matrix: the host's matrices arrive transposed.
    const char* vertex = R"(
precision highp float;
attribute vec3 VXvertex;
uniform mat4 u_mvp;
uniform mat4 u_placements[2];
void main() { gl_Position = u_mvp * (vec4(VXvertex, 1.0) * u_placements[1]); }
)";
    // Only u_mvp is described to the library. u_placements is left out of the list and still has
    // to be settable by name later.
    ASSERT_TRUE(Generate(material, vertex,
                         ArrayOf({Semantic("u_mvp", GLTFUtils::SEM_MODELVIEWPROJECTION, GLTFUtils::DT_FLOAT_MAT4)}),
                         true));
    ASSERT_TRUE(Generate(material, kUniformColourFragment,
                         ArrayOf({Value("u_colour", GLTFUtils::DT_FLOAT_VEC4, {0, 1, 0, 1})}), false));
    // The quad spans x from -0.7 to -0.3. Moved by one unit it spans 0.3 to 0.7, so the probes at
    // -0.5 and 0.5 can't both be covered by it.
    QuadSpec q;
    q.centreX = -0.5f;
    q.halfWidth = 0.2f;
    AddQuad(material, q);

    // Identity matrices give the starting picture. The shader multiplies by element 1, so the
    // second matrix must arrive as well or the quad would not be where it is expected.
    ASSERT_TRUE(SetMatrices(material, "u_placements", ArrayOf({AcGeMatrix3d(), AcGeMatrix3d()})));
    vexatest::Frame frame = engine().Render();
    EXPECT_TRUE(Near(PixelAt(frame, -0.5f, 0), Ogre::ColourValue::Green));
    EXPECT_TRUE(Near(PixelAt(frame, 0.5f, 0), Ogre::ColourValue::Black));

    // Element 0 stays the identity and the shader reads element 1, so a move shows that the second
    // matrix landed in its own slot.
    ASSERT_TRUE(SetMatrices(material, "u_placements",
                            ArrayOf({AcGeMatrix3d(), AcGeMatrix3d::translation(1.0, 0.0, 0.0)})));
    frame = engine().Render();
    EXPECT_TRUE(Near(PixelAt(frame, -0.5f, 0), Ogre::ColourValue::Black));
    EXPECT_TRUE(Near(PixelAt(frame, 0.5f, 0), Ogre::ColourValue::Green)) << "moved by one unit";
}

TEST_F(UniformValueTest, MatricesArriveTransposedAndWithinTheArray)
{
    const std::string material = NewMaterial();
    // All uniforms contribute to gl_Position, so none is inactive and open to removal by the
    // shader compiler. Nothing is drawn in this test; it reads the stored parameters directly.
    const char* vertex = R"(
attribute vec3 VXvertex;
uniform mat4 u_placements[2];
uniform vec4 u_after;
void main() { gl_Position = (vec4(VXvertex, 1.0) * u_placements[0]) * u_placements[1] + u_after; }
)";
    // The value 5 occurs in none of the matrices used below, so a write past the end of the array
    // would show up in u_after.
    ASSERT_TRUE(Generate(material, vertex, ArrayOf({Value("u_after", GLTFUtils::DT_FLOAT_VEC4, {5, 5, 5, 5})}), true));
    ASSERT_TRUE(Generate(material, kUniformColourFragment, AcArray<UniformsData>(), false));
    const Params& params = *PassOf(material)->getVertexProgramParameters();
    // Both pointers are taken once and read again after later calls. That relies on
    // SetUniformValve writing into the existing parameter buffer instead of replacing it.
    const float* placements = params.getFloatPointer(params.getConstantDefinition("u_placements").physicalIndex);
    const float* after = params.getFloatPointer(params.getConstantDefinition("u_after").physicalIndex);

    // Three matrices for an array of two: the third has no room and is dropped.
    const AcGeMatrix3d shift = AcGeMatrix3d::translation(1, 2, 3);
    ASSERT_TRUE(SetMatrices(material, "u_placements", ArrayOf({shift, AcGeMatrix3d(), shift})));
    // The host keeps a translation in the last column, which read row by row would put 1, 2, 3 at
    // indices 3, 7 and 11. Transposed, they stand at 12, 13 and 14.
    const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(placements[i], expected[i]) << i;
    // A matrix takes 16 floats, so index 16 is the first element of the second matrix, the
    // identity.
    EXPECT_EQ(placements[16], 1.0f);
    EXPECT_EQ(after[0], 5.0f) << "the constant after the array is untouched";

    EXPECT_TRUE(SetMatrices(material, "u_placements", AcArray<AcGeMatrix3d>())) << "no matrices, nothing set";
    // Index 12 still holds the x shift of the first matrix. A reset to the identity would have
    // left 0 there.
    EXPECT_EQ(placements[12], 1.0f);
    EXPECT_TRUE(SetMatrices(material, "u_missing", ArrayOf({shift}))) << "a name the program lacks is skipped";
}

TEST_F(UniformValueTest, PassesWithoutTheProgramsLetOgreThrow)
{
    const std::string plain = Unique("plain");
    ASSERT_TRUE(CCreateGLTFObj::CreateMaterial(CString(plain.c_str())));
    // The material exists, so the answer false for an unknown one doesn't apply. Its pass has no
    // programs, and the exception Ogre raises passes through both overloads.
    EXPECT_THROW(SetValue(plain, "u_level", 1.0), Ogre::Exception);
    EXPECT_THROW(SetMatrices(plain, "u_placements", ArrayOf({AcGeMatrix3d()})), Ogre::Exception);
}

TEST_F(UniformValueTest, GlslProgramsBindTheirSemanticsAndReadHostAttributes)
{
    const std::string material = NewMaterial();
    // The normal is used as the colour and u_flag is added to all three channels. With normal (0,
    // 1, 0) the result is pure green as long as u_flag is 0; a larger value would add red and
    // blue.
    const char* vertex = R"(
precision highp float;
attribute vec3 VXvertex;
attribute vec3 VXnormal;
uniform mat4 u_modelView;
uniform mat4 u_projection;
uniform float u_flag;
varying vec3 v_colour;
void main()
{
    v_colour = VXnormal + vec3(u_flag);
    gl_Position = u_projection * u_modelView * vec4(VXvertex, 1.0);
}
)";
    const char* fragment = R"(
precision highp float;
varying vec3 v_colour;
void main() { gl_FragColor = vec4(v_colour, 1.0); }
)";
    // u_absent is listed but not declared by the shader, and generation must succeed regardless.
    ASSERT_TRUE(GenerateGlsl(material, vertex, Unique("glsl_vs"),
                             ArrayOf({Param("u_modelView", GLTFUtils::SEM_MODELVIEW, GLTFUtils::DT_FLOAT_MAT4),
                                      Param("u_projection", GLTFUtils::SEM_PROJECTION, GLTFUtils::DT_FLOAT_MAT4),
                                      Param("u_flag", GLTFUtils::SEM_OGREFLAG, GLTFUtils::DT_FLOAT),
                                      Param("u_absent", GLTFUtils::SEM_MODEL, GLTFUtils::DT_FLOAT_MAT4)}),
                             true));
    ASSERT_TRUE(GenerateGlsl(material, fragment, Unique("glsl_fs"), AcArray<UniformParam>(), false));

    const Params& params = *PassOf(material)->getVertexProgramParameters();
    // A fatal check, because the next line dereferences the entry.
    ASSERT_NE(params.findAutoConstantEntry("u_modelView"), nullptr);
    EXPECT_EQ(params.findAutoConstantEntry("u_modelView")->paramType, Params::ACT_WORLDVIEW_MATRIX);
    EXPECT_EQ(params.findAutoConstantEntry("u_flag"), nullptr) << "host-set semantics stay unbound";

    QuadSpec q;
    q.normal = Ogre::Vector3::UNIT_Y;
    // The quad covers x from 0.1 to 0.7, which leaves -0.4 as background.
    q.centreX = 0.4f;
    q.halfWidth = 0.3f;
    AddQuad(material, q);
    const vexatest::Frame frame = engine().Render();
    EXPECT_TRUE(Near(PixelAt(frame, 0.4f, 0), Ogre::ColourValue::Green)) << "the normal attribute is read";
    EXPECT_TRUE(Near(PixelAt(frame, -0.4f, 0), Ogre::ColourValue::Black));

    EXPECT_FALSE(GenerateGlsl("no such material", vertex, Unique("glsl_vs"), AcArray<UniformParam>(), true));
}

TEST_F(UniformValueTest, GlslProgramsAreNotCachedSoANameServesOnce)
{
    const std::string program = Unique("glsl_once");
    // The two calls use different materials but the same source and program name, so the name is
    // what they clash over. Identical source doesn't make the second call reuse the first program.
    ASSERT_TRUE(GenerateGlsl(NewMaterial(), kUniformColourFragment, program, AcArray<UniformParam>(), false));
    EXPECT_THROW(GenerateGlsl(NewMaterial(), kUniformColourFragment, program, AcArray<UniformParam>(), false),
                 Ogre::Exception);
}

} // namespace
