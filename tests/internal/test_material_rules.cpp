// The rules behind the material operations: culling from glTF's face
// states, switches where `disable` wins, sampler numbers, the GLSL dialect
// adaptation and the window-constant matrices.
#include "Engine.h"

#include "materials/GlslSource.h"
#include "materials/Samplers.h"
#include "materials/TechniqueRenderStates.h"
#include "materials/WindowConstants.h"

#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>

namespace {

// Checks the small conversion rules used when materials are set up, mostly as tables of input and
// expected result. The first tests call plain functions for culling, technique switches, samplers
// and GLSL texts. The window-constant tests go from numbers to matrices, then to a real viewport,
// and finally to scene managers that come and go.
TEST(CullingMode, FollowsTheFaceTable)
{
    // With culling on, changing either number flips the direction: 2304 with 1028 is clockwise,
    // 2304 with 1029 anticlockwise, and 2305 with 1029 clockwise again. A front face of 0 gives
    // the same result as 2305, and a cull face other than 1028 or 1029 culls nothing.
    struct Case {
        bool culling;
        int frontFace, cullFace;
        Ogre::CullingMode mode;
    } cases[] = {
        {false, 2304, 1028, Ogre::CULL_NONE},         {true, 2304, 1028, Ogre::CULL_CLOCKWISE},
        {true, 2304, 1029, Ogre::CULL_ANTICLOCKWISE}, {true, 2305, 1028, Ogre::CULL_ANTICLOCKWISE},
        {true, 2305, 1029, Ogre::CULL_CLOCKWISE},     {true, 0, 1029, Ogre::CULL_CLOCKWISE},
        {true, 2304, 1032, Ogre::CULL_NONE},          {true, 2305, 0, Ogre::CULL_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CullingModeFor(c.culling, c.frontFace, c.cullFace), c.mode)
            << c.culling << " " << c.frontFace << " " << c.cullFace;
}

TEST(TechniqueSwitches, DisableWinsAndUnknownNumbersAreIgnored)
{
    GLTFUtils::QKTechniqueData t;
    // 2929 and 3089 stand in both lists, so depthTest and scissorTest come out false. 1234 and
    // 4321 match no switch, and listing 2929 twice under disable changes nothing.
    for (int e : {3042, 2884, 2929, 32823, 32926, 3089, 1234})
        t.enable.append(e);
    for (int d : {2929, 3089, 4321, 2929})
        t.disable.append(d);
    const TechniqueSwitches s = ReadSwitches(t);
    EXPECT_TRUE(s.blending);
    EXPECT_TRUE(s.faceCulling);
    EXPECT_FALSE(s.depthTest);
    EXPECT_TRUE(s.polygonOffset);
    EXPECT_TRUE(s.alphaToCoverage);
    EXPECT_FALSE(s.scissorTest);

    // Disabling a switch that was never enabled leaves it off.
    GLTFUtils::QKTechniqueData onlyDisabled;
    onlyDisabled.disable.append(2884);
    EXPECT_FALSE(ReadSwitches(onlyDisabled).faceCulling);
}

TEST(SamplerNumbers, KnownValuesPassAndOthersFallBack)
{
    EXPECT_EQ(AddressingModeFor(0), Ogre::TAM_WRAP);
    EXPECT_EQ(AddressingModeFor(1), Ogre::TAM_MIRROR);
    EXPECT_EQ(AddressingModeFor(3), Ogre::TAM_BORDER);
    // Numbers outside the known set, negative ones included, fall back to clamping; for filters
    // the fallback is anisotropic.
    EXPECT_EQ(AddressingModeFor(7), Ogre::TAM_CLAMP);
    EXPECT_EQ(AddressingModeFor(-1), Ogre::TAM_CLAMP);
    EXPECT_EQ(FilterFor(0), Ogre::FO_NONE);
    EXPECT_EQ(FilterFor(2), Ogre::FO_LINEAR);
    EXPECT_EQ(FilterFor(9), Ogre::FO_ANISOTROPIC);
    EXPECT_EQ(FilterFor(-3), Ogre::FO_ANISOTROPIC);
}

TEST(GlslDialect, OnlyVersionlessTextsWithADefaultPrecisionBecomeGlslEs)
{
    // A text is adapted when it has no version directive of its own and contains a default
    // precision statement or a host attribute name. Comments do not count either way: a precision
    // inside one is ignored, and a "#version 100" inside one does not stop the adaptation. Names
    // must match as whole words, so VXuv7 counts and VXvertexes does not.
    struct Case {
        const char* source;
        bool adapted;
    } cases[] = {
        {"precision highp float;\nvoid main(){}", true},
        {"  precision\tmediump float;\nvoid main(){}", true},
        {"#ifdef GL_ES\nprecision lowp float;\n#endif\nvoid main(){}", true},
        {"#version 100\nprecision highp float;\nvoid main(){}", false},
        {"# version 120\nprecision highp float;", false},
        {"#version 120\nvoid main(){ gl_Position = ftransform(); }", false},
        {"void main(){ gl_Position = ftransform(); }", false},
        {"// precision highp float;\nvoid main(){}", false},
        {"/* precision highp float; */ void main(){}", false},
        {"float myprecision highp;", false},
        {"precision highp float; // #version 100", true},
        {"attribute vec3 VXvertex;\nvoid main(){ gl_Position = vec4(VXvertex, 1.0); }", true},
        {"attribute vec2 VXuv7;", true},
        {"attribute vec3 VXvertexes;", false},
        {"// attribute vec3 VXnormal;\nvoid main(){}", false},
    };
    for (const Case& c : cases) {
        const std::string adapted = AdaptGlslDialect(c.source);
        // Adapting puts one line in front and leaves the rest untouched; other texts come back
        // unchanged.
        if (c.adapted)
            EXPECT_EQ(adapted, std::string("#version 100\n") + c.source) << c.source;
        else
            EXPECT_EQ(adapted, c.source) << c.source;
    }
}

TEST(GlslDialect, GlslEsTextsGetTheDriversMacrosForTheEnginePreprocessor)
{
    const std::string renaming = kHostAttributeDefines;
    // The extra macros are appended to the renaming list, hence the leading comma. They depend on
    // a version directive of 100 or 300 es, blanks allowed, and the precision macro goes to
    // fragment programs alone. 1000 must not be taken for 100.
    struct Case {
        const char* source;
        Ogre::GpuProgramType type;
        const char* extra;
    } cases[] = {
        {"#version 100\nvoid main(){}", Ogre::GPT_FRAGMENT_PROGRAM, ",GL_ES=1,GL_FRAGMENT_PRECISION_HIGH=1"},
        {"#version 100\nvoid main(){}", Ogre::GPT_VERTEX_PROGRAM, ",GL_ES=1"},
        {" # version  300 es\nvoid main(){}", Ogre::GPT_VERTEX_PROGRAM, ",GL_ES=1"},
        {"#version 120\nvoid main(){}", Ogre::GPT_FRAGMENT_PROGRAM, ""},
        {"#version 1000\nvoid main(){}", Ogre::GPT_FRAGMENT_PROGRAM, ""},
        {"void main(){}", Ogre::GPT_FRAGMENT_PROGRAM, ""},
        {"// #version 100\nvoid main(){}", Ogre::GPT_FRAGMENT_PROGRAM, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreprocessorDefinesFor(c.source, c.type), renaming + c.extra) << c.source;
}

TEST(WindowConstants, NumbersAndMatrices)
{
    EXPECT_EQ(WindowConstantFor(130), WindowConstant::NdcToWindow);
    EXPECT_EQ(WindowConstantFor(131), WindowConstant::WindowProjection);
    EXPECT_FALSE(WindowConstantFor(129));
    EXPECT_FALSE(WindowConstantFor(-2));

    WindowRect rect;
    rect.left = 100;
    rect.bottom = 20;
    rect.width = 400;
    rect.height = 300;
    // For x, -1..1 maps to 100 + (x + 1) / 2 * 400, that is 100..500; y maps likewise to 20..320.
    // These values are exact in floats, so plain equality works.
    const Ogre::Matrix4 toWindow = NdcToWindowMatrix(rect);
    // The corners of NDC land on the viewport's corners; depth -1..1 on 0..1.
    EXPECT_EQ(toWindow * Ogre::Vector3(-1, -1, -1), Ogre::Vector3(100, 20, 0));
    EXPECT_EQ(toWindow * Ogre::Vector3(1, 1, 1), Ogre::Vector3(500, 320, 1));
    // The second matrix undoes the first, so their product is the identity up to rounding.
    const Ogre::Matrix4 product = WindowProjectionMatrix(rect) * toWindow;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(product[r][c], r == c ? 1.0f : 0.0f, 1e-6f) << r << "," << c;
}

using WindowConstantEngineTest = vexatest::EngineTest;

TEST_F(WindowConstantEngineTest, ViewportsAreMeasuredFromTheBottomOfTheWindow)
{
    // The window is 256 pixels each way. The viewport touches the top edge and is 64 high, so its
    // bottom edge lies at 256 - 64 = 192.
    engine().viewport->setDimensions(0.25f, 0.0f, 0.5f, 0.25f);
    const WindowRect rect = ViewportWindowRect(*engine().viewport);
    // The full viewport is restored for whatever renders next; rect already holds the measured
    // values.
    engine().viewport->setDimensions(0, 0, 1, 1);
    EXPECT_EQ(rect.left, 64.0f);
    EXPECT_EQ(rect.width, 128.0f);
    EXPECT_EQ(rect.height, 64.0f);
    EXPECT_EQ(rect.bottom, 192.0f);
}

TEST_F(WindowConstantEngineTest, ASceneManagerThatGoesAwayIsLetGo)
{
    // The writer rides on every scene manager; one destroyed later must not
    // be touched again.
    // A handle no material has: the binding is never matched.
    const Ogre::ResourceHandle transient = ~Ogre::ResourceHandle(0);
    // The extra manager has to exist before the binding is made, as that call is what puts the
    // writer on the managers.
    Ogre::SceneManager* extra = engine().root->createSceneManager();
    BindWindowConstant(transient, Ogre::GPT_FRAGMENT_PROGRAM, "u_window", WindowConstant::NdcToWindow);
    EXPECT_TRUE(WritesWindowConstantsOn(extra));
    EXPECT_TRUE(WritesWindowConstantsOn(engine().scene));
    engine().root->destroySceneManager(extra);
    EXPECT_FALSE(WritesWindowConstantsOn(extra)) << "the destroyed manager is let go";
    EXPECT_TRUE(WritesWindowConstantsOn(engine().scene));
    // Binding again after the destruction goes over the managers once more, and the frame at the
    // end runs the writer. Either would touch the destroyed manager if it were still on record.
    BindWindowConstant(transient, Ogre::GPT_FRAGMENT_PROGRAM, "u_window", WindowConstant::NdcToWindow);
    ForgetWindowConstantBindings(transient);
    engine().Render();
}

} // namespace
