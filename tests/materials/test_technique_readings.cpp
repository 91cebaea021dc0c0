// CreateMaterialEx: the sampler's second addressing mode and the technique's
// blend state, read on request, shown on screen; without the request the
// technique material keeps the host interface's reading.
#include "MaterialTestSupport.h"

#include <OgreManualObject.h>
#include <OgreTextureUnitState.h>

#include <cmath>
#include <optional>

namespace {

using namespace mattest;
using vexatest::Near;

// The state number that a technique puts in its enable list to ask for blending. The tests below
// also put it in the disable list to take that back.
constexpr int kBlend = 3042;
constexpr int kRepeat = 0, kMirror = 1, kClamp = 2; // OGRE's addressing numbers, as hosts fill them
constexpr int kTexels = 4;

// Texture coordinates pass through; the colour is the texel, unlit.
constexpr const char* kUvVertex = R"(
precision highp float;
attribute vec3 VXvertex;
attribute vec2 VXuv0;
uniform mat4 u_mvp;
varying vec2 v_uv;
void main()
{
    v_uv = VXuv0;
    gl_Position = u_mvp * vec4(VXvertex, 1.0);
}
)";

// Samples with the coordinate unchanged, so whatever happens past the edges is the work of the
// sampler's addressing and not of the shader.
constexpr const char* kTexelFragment = R"(
precision highp float;
uniform sampler2D u_texture;
varying vec2 v_uv;
void main() { gl_FragColor = texture2D(u_texture, v_uv); }
)";

constexpr const char* kColourFragment = R"(
precision highp float;
uniform vec4 u_colour;
void main() { gl_FragColor = u_colour; }
)";

// Makes up the program name itself, so no call here is meant to meet a cached program, and always
// asks for GLSL.
bool Generate(const std::string& material, const char* source, AcArray<GLTFUtils::UniformsData> uniforms,
              bool vertex)
{
    return CCreateGLTFObj::GenerateProgram(CString(material.c_str()), CString(source),
                                           CString(Unique(vertex ? "reading_vs" : "reading_fs").c_str()), uniforms,
                                           vertex, true);
}

// Red tells the column and green the row, so one picture shows what each
// direction's mode made of the coordinates past the edges.
void MakeAxisTexture(const std::string& name)
{
    Ogre::Image image;
    image.create(Ogre::PF_BYTE_RGBA, kTexels, kTexels);
    for (uint32_t row = 0; row < kTexels; ++row)
        for (uint32_t column = 0; column < kTexels; ++column)
            image.setColourAt(Ogre::ColourValue(column / 3.0f, row / 3.0f, 0.0f), column, row, 0);
    // The final 0 asks for no further mipmaps, so no averaged level can blur the texel values.
    Ogre::TextureManager::getSingleton().loadImage(name, "General", image, Ogre::TEX_TYPE_2D, 0);
}

// The quad over [-0.9, 0.9] in x and y shows the coordinates -1 to 2 in u and v.
constexpr float kHalf = 0.9f, kFirst = -1.0f, kLast = 2.0f;

void AddWideUvQuad(const std::string& material)
{
    Ogre::SceneManager* scene = vexatest::Engine::Get().scene;
    Ogre::ManualObject* quad = scene->createManualObject();
    quad->begin(material, Ogre::RenderOperation::OT_TRIANGLE_LIST);
    // Each row is x, y, u, v, going round from the bottom left. The order matters because quad()
    // below joins the corners by these indices into two triangles.
    const float corners[4][4] = {
        {-kHalf, -kHalf, kFirst, kFirst}, {kHalf, -kHalf, kLast, kFirst}, {kHalf, kHalf, kLast, kLast},
        {-kHalf, kHalf, kFirst, kLast}};
    for (const auto& c : corners) {
        quad->position(c[0], c[1], 0);
        quad->textureCoord(c[2], c[3]);
    }
    quad->quad(0, 1, 2, 3);
    quad->end();
    scene->getRootSceneNode()->attachObject(quad);
}

float WorldOf(float coordinate)
{
    // Inverts the quad's interpolation to find where a texture coordinate shows on screen. For 1.6
    // it gives -0.9 + 1.8 * 2.6 / 3 = 0.66, and for -0.4 it gives -0.54.
    return -kHalf + 2 * kHalf * (coordinate - kFirst) / (kLast - kFirst);
}

// Where a coordinate lands inside [0, 1) under an addressing mode.
float Folded(int mode, float t)
{
    // For -0.4, repeat gives 0.6, mirroring gives 0.4 and clamping gives 0. For 1.6 the results
    // are 0.6, 0.4 and 0.999. The upper limit stays just below 1 because 1 times kTexels would
    // name a fifth texel.
    switch (mode) {
    case kRepeat: return t - std::floor(t);
    case kMirror: {
        // Reduces t to one there-and-back cycle of length 2, negative values included: -0.4
        // becomes 1.6, which lies on the way back and so mirrors to 0.4.
        const float period = t - 2 * std::floor(t / 2);
        return period < 1 ? period : 2 - period;
    }
    default: return std::min(std::max(t, 0.0f), 0.999f);
    }
}

float TexelValue(int mode, float t)
{
    // Turns the folded coordinate into a texel index and then into the stored colour: 0.6 * 4 =
    // 2.4 is texel 2, which holds 2/3.
    return std::floor(Folded(mode, t) * kTexels) / 3.0f;
}

GLTFUtils::QKTextureData PointSampler(int u, int v)
{
    GLTFUtils::QKTextureData sampler;
    sampler.minFilter = sampler.magFilter = 1; // point: one texel per pixel, nothing blended between them
    sampler.mipFilter = 0;
    sampler.addressModeU = u;
    sampler.addressModeV = v;
    return sampler;
}

// A material showing the axis texture through `sampler`, made by
// CreateMaterialEx with `readings`, or by CreateMaterial without them.
std::string AxisMaterial(const GLTFUtils::QKTextureData& sampler, std::optional<unsigned int> readings)
{
    // Built on the first call and shared by later ones, since the picture is the same for every
    // sampler.
    static const std::string texture = [] {
        const std::string name = Unique("axes");
        MakeAxisTexture(name);
        return name;
    }();
    const std::string name = Unique("wrap");
    GLTFUtils::QKMaterialData colours;
    SetColours(colours, Ogre::ColourValue::White);
    const CString material(name.c_str());
    // An empty optional and a flag value of 0 are different cases: the first calls CreateMaterial,
    // the second calls CreateMaterialEx without asking for any reading.
    EXPECT_TRUE(readings ? CCreateGLTFObj::CreateMaterialEx(Names({texture}), material, ArrayOf({sampler}),
                                                            Technique({}), colours, *readings)
                         : CCreateGLTFObj::CreateMaterial(Names({texture}), material, ArrayOf({sampler}),
                                                          Technique({}), colours));
    EXPECT_TRUE(Generate(
        name, kUvVertex, ArrayOf({Semantic("u_mvp", GLTFUtils::SEM_MODELVIEWPROJECTION, GLTFUtils::DT_FLOAT_MAT4)}),
        true));
    EXPECT_TRUE(Generate(name, kTexelFragment, ArrayOf({IntValue("u_texture", GLTFUtils::DT_SAMPLER_2D, 0)}), false));
    return name;
}

const char* ModeName(int mode)
{
    return mode == kRepeat ? "repeat" : mode == kMirror ? "mirrored repeat" : "clamp";
}

using TechniqueReadingTest = vexatest::EngineTest;

TEST_F(TechniqueReadingTest, EachDirectionTakesItsOwnAddressingMode)
{
    // Past the edges at -0.4 and 1.6 the three modes pick three different
    // texels; 0.6 inside is the same for all.
    const float coordinates[] = {-0.4f, 0.6f, 1.6f};
    // Runs all nine pairs, so swapped directions or one mode used for both would show up in the
    // pairs where u and v differ.
    for (int u : {kRepeat, kMirror, kClamp})
        for (int v : {kRepeat, kMirror, kClamp}) {
            SCOPED_TRACE(std::string("u ") + ModeName(u) + ", v " + ModeName(v));
            engine().ClearScene();
            AddWideUvQuad(AxisMaterial(PointSampler(u, v), GLTFUtils::MR_ADDRESS_MODE_V));
            const vexatest::Frame frame = engine().Render();
            for (float s : coordinates)
                for (float t : coordinates) {
                    // Red depends on u alone and green on v alone, so a failure tells which
                    // direction was read wrongly. At -0.4 the values are 2/3, 1/3 and 0 for
                    // repeat, mirror and clamp; at 1.6 they are 2/3, 1/3 and 1.
                    const Ogre::ColourValue expected(TexelValue(u, s), TexelValue(v, t), 0.0f);
                    const Ogre::ColourValue shown = PixelAt(frame, WorldOf(s), WorldOf(t));
                    EXPECT_TRUE(Near(shown, expected, 0.02f))
                        << "at (" << s << ", " << t << "): " << shown << ", wanted " << expected;
                }
        }
}

TEST_F(TechniqueReadingTest, WithoutTheRequestTheFirstModeHoldsForEveryDirection)
{
    const struct {
        const char* what;
        std::optional<unsigned int> readings;
    } forms[] = {
        {"CreateMaterial", std::nullopt},
        {"CreateMaterialEx without flags", GLTFUtils::MR_NONE},
        {"CreateMaterialEx for the blend state only", GLTFUtils::MR_BLEND_STATE},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.what);
        engine().ClearScene();
        // The sampler asks for clamping in v, but without the address flag the repeat of u is
        // expected to hold for v and w too.
        const std::string name = AxisMaterial(PointSampler(kRepeat, kClamp), form.readings);
        const Ogre::TextureUnitState* unit = PassOf(name)->getTextureUnitState(0);
        EXPECT_EQ(unit->getTextureAddressingMode().v, Ogre::TAM_WRAP);
        EXPECT_EQ(unit->getTextureAddressingMode().w, Ogre::TAM_WRAP);
        AddWideUvQuad(name);
        const vexatest::Frame frame = engine().Render();
        // In v the coordinate 1.6 lies past the edge, where repeating gives green 2/3 and clamping
        // would give 1, so the pixel shows which mode was really used.
        const Ogre::ColourValue repeated(TexelValue(kRepeat, 0.6f), TexelValue(kRepeat, 1.6f), 0);
        EXPECT_TRUE(Near(PixelAt(frame, WorldOf(0.6f), WorldOf(1.6f)), repeated, 0.02f));
    }
}

// A quad of one colour over the whole view, blended by `technique`.
std::string ColourMaterial(const GLTFUtils::QKTechniqueData& technique, std::optional<unsigned int> readings,
                           const Ogre::ColourValue& colour)
{
    const std::string name = Unique("blend");
    GLTFUtils::QKMaterialData colours;
    SetColours(colours, Ogre::ColourValue::White);
    const CString material(name.c_str());
    AcArray<GLTFUtils::QKTextureData> samplers;
    EXPECT_TRUE(readings ? CCreateGLTFObj::CreateMaterialEx(CStringArray(), material, samplers, technique, colours,
                                                            *readings)
                         : CCreateGLTFObj::CreateMaterial(CStringArray(), material, samplers, technique, colours));
    EXPECT_TRUE(Generate(
        name, kUvVertex, ArrayOf({Semantic("u_mvp", GLTFUtils::SEM_MODELVIEWPROJECTION, GLTFUtils::DT_FLOAT_MAT4)}),
        true));
    // Alpha is passed on here because blending by source alpha depends on it.
    EXPECT_TRUE(Generate(
        name, kColourFragment,
        ArrayOf({Value("u_colour", GLTFUtils::DT_FLOAT_VEC4, {colour.r, colour.g, colour.b, colour.a})}), false));
    return name;
}

GLTFUtils::QKTechniqueData BlendTechnique(std::initializer_list<int> enable, std::initializer_list<int> disable,
                                          const int (&factors)[4], int colourEquation, int alphaEquation)
{
    GLTFUtils::QKTechniqueData technique = Technique(enable, disable);
    // The order is source and destination factor for colour, then source and destination factor
    // for alpha, as the last test confirms on the pass. In the equations, index 0 is colour and
    // index 1 is alpha.
    for (int i = 0; i < 4; ++i)
        technique.blendFuncSeparate[i] = factors[i];
    technique.blendEquationSeparate[0] = colourEquation;
    technique.blendEquationSeparate[1] = alphaEquation;
    return technique;
}

TEST_F(TechniqueReadingTest, BlendingFollowsTheTechniquesFactorsAndEquations)
{
    constexpr int kZero = 0, kOne = 1, kSrcAlpha = 770, kOneMinusSrcAlpha = 771, kDstColour = 774;
    constexpr int kAdd = 32774, kSubtract = 32778, kReverseSubtract = 32779;
    const Ogre::ColourValue behind(0.5f, 0.25f, 0.25f), drawn(0.25f, 0.5f, 0.25f, 0.5f);
    // Comes to (0.375, 0.375, 0.25), which is also what the cases without effective blend reading
    // expect. Those cases ask for ONE and ONE, whose sum would be (0.75, 0.75, 0.5), so a state
    // applied by mistake is visible.
    const Ogre::ColourValue byAlpha = behind * 0.5f + drawn * 0.5f;
    // Results below zero are cut to 0. Drawn minus behind is (-0.25, 0.25, 0) and shows (0, 0.25,
    // 0); the reverse is (0.25, -0.25, 0) and shows (0.25, 0, 0). Having one negative channel in
    // each makes the two orders distinguishable.
    const struct {
        const char* what;
        std::optional<unsigned int> readings;
        GLTFUtils::QKTechniqueData technique;
        Ogre::ColourValue expected;
    } cases[] = {
        {"additive (ONE, ONE)", GLTFUtils::MR_BLEND_STATE,
         BlendTechnique({kBlend}, {}, {kOne, kOne, kZero, kOne}, kAdd, kAdd), Ogre::ColourValue(0.75f, 0.75f, 0.5f)},
        {"by source alpha", GLTFUtils::MR_BLEND_STATE,
         BlendTechnique({kBlend}, {}, {kSrcAlpha, kOneMinusSrcAlpha, kOne, kOneMinusSrcAlpha}, kAdd, kAdd), byAlpha},
        {"multiplying (DST_COLOR, ZERO)", GLTFUtils::MR_BLEND_STATE,
         BlendTechnique({kBlend}, {}, {kDstColour, kZero, kOne, kZero}, kAdd, kAdd), Ogre::ColourValue(0.125f, 0.125f, 0.0625f)},
        {"subtracting what lies behind", GLTFUtils::MR_BLEND_STATE,
         BlendTechnique({kBlend}, {}, {kOne, kOne, kOne, kOne}, kSubtract, kAdd), Ogre::ColourValue(0.0f, 0.25f, 0.0f)},
        {"subtracted from what lies behind", GLTFUtils::MR_BLEND_STATE,
         BlendTechnique({kBlend}, {}, {kOne, kOne, kOne, kOne}, kReverseSubtract, kAdd), Ogre::ColourValue(0.25f, 0.0f, 0.0f)},
        // Left off, blending stays by alpha, which layer fading relies on.
        {"blending not switched on", GLTFUtils::MR_BLEND_STATE,
         BlendTechnique({}, {}, {kOne, kOne, kOne, kOne}, kAdd, kAdd), byAlpha},
        {"blending switched on and off", GLTFUtils::MR_BLEND_STATE,
         BlendTechnique({kBlend}, {kBlend}, {kOne, kOne, kOne, kOne}, kAdd, kAdd), byAlpha},
        {"additive, without the request", std::nullopt,
         BlendTechnique({kBlend}, {}, {kOne, kOne, kOne, kOne}, kAdd, kAdd), byAlpha},
        {"additive, with the other reading only", GLTFUtils::MR_ADDRESS_MODE_V,
         BlendTechnique({kBlend}, {}, {kOne, kOne, kOne, kOne}, kAdd, kAdd), byAlpha},
    };
    // Set once for all cases; the expected colours rely on it staying in place through each
    // ClearScene.
    engine().SetBackground(behind);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine().ClearScene();
        AddWideUvQuad(ColourMaterial(c.technique, c.readings, drawn));
        const Ogre::ColourValue shown = PixelAt(engine().Render(), 0, 0);
        EXPECT_TRUE(Near(shown, c.expected, 0.02f)) << shown << ", wanted " << c.expected;
    }
}

TEST_F(TechniqueReadingTest, AlphaTakesItsOwnFactorsAndEquation)
{
    // Colour and alpha get different factors and equations, so copying the colour settings to
    // alpha would fail. The numbers are those named in the test above: 771 is one minus source
    // alpha, 32774 adds and 32779 subtracts in reverse.
    GLTFUtils::QKTechniqueData technique = BlendTechnique({kBlend}, {}, {1, 1, 0, 771}, 32774, 32779);
    const std::string name = ColourMaterial(technique, GLTFUtils::MR_BLEND_STATE, Ogre::ColourValue::White);
    // The state is read from the pass without drawing, because the tests above compare colours on
    // screen and would not show what happens to alpha.
    const Ogre::Pass* pass = PassOf(name);
    EXPECT_EQ(pass->getSourceBlendFactor(), Ogre::SBF_ONE);
    EXPECT_EQ(pass->getDestBlendFactor(), Ogre::SBF_ONE);
    EXPECT_EQ(pass->getSourceBlendFactorAlpha(), Ogre::SBF_ZERO);
    EXPECT_EQ(pass->getDestBlendFactorAlpha(), Ogre::SBF_ONE_MINUS_SOURCE_ALPHA);
    EXPECT_EQ(pass->getSceneBlendingOperation(), Ogre::SBO_ADD);
    EXPECT_EQ(pass->getSceneBlendingOperationAlpha(), Ogre::SBO_REVERSE_SUBTRACT);
}

} // namespace
