// Technique materials: render states on screen (culling, depth test and the
// rule that `disable` wins), texture units with their samplers, colours.
#include "MaterialTestSupport.h"

#include <OgreRenderQueue.h>
#include <OgreTextureUnitState.h>

namespace {

using namespace mattest;
using vexatest::Near;

using TechniqueMaterialTest = AmbientLitTest;

// OpenGL numbers for states that can be switched on, used here in the enable and disable lists of
// a technique.
constexpr int kCullFace = 2884;
constexpr int kDepthTest = 2929;
constexpr int kPolygonOffset = 32823;

// A technique material without textures that shows `colour` under the fixture's ambient light.
std::string MakeTechniqueMaterial(const GLTFUtils::QKTechniqueData& technique, const Ogre::ColourValue& colour)
{
    // The name list is empty, and in that case the given colours are applied. Under white ambient
    // light the surface then shows exactly `colour`. The check is not fatal because the function
    // has to return the name.
    const std::string name = Unique("technique");
    GLTFUtils::QKMaterialData colours;
    SetColours(colours, colour);
    AcArray<GLTFUtils::QKTextureData> samplers;
    EXPECT_TRUE(CCreateGLTFObj::CreateMaterial(CStringArray(), CString(name.c_str()), samplers, technique, colours));
    return name;
}

TEST_F(TechniqueMaterialTest, CulledFacesAreAbsentAndDisableWinsOverEnable)
{
    struct Case {
        const char* what;
        GLTFUtils::QKTechniqueData technique;
        bool anticlockwiseShown, clockwiseShown;
    };
    // Only the winding that counts as the front changes here. Culling stays enabled, so the
    // visible and the hidden quad should trade places against the first case.
    GLTFUtils::QKTechniqueData frontClockwise = Technique({kCullFace});
    frontClockwise.frontFace = 2304;
    const Case cases[] = {
        {"back faces of counter-clockwise fronts", Technique({kCullFace}), true, false},
        {"back faces of clockwise fronts", frontClockwise, false, true},
        {"culling enabled and disabled", Technique({kCullFace}, {kCullFace}), true, true},
        {"culling never enabled", Technique({}), true, true},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty scene, or quads of an earlier case would show through
        // where the present ones are culled.
        engine().ClearScene();
        const std::string name = MakeTechniqueMaterial(c.technique, Ogre::ColourValue::Green);
        QuadSpec left, right;
        left.centreX = -0.5f;
        left.halfWidth = 0.3f;
        // The right quad is a copy of the left one except for its place and its winding, so any
        // difference on screen is due to culling.
        right = left;
        right.centreX = 0.5f;
        right.clockwise = true;
        AddQuad(name, left);
        AddQuad(name, right);
        const vexatest::Frame frame = engine().Render();
        // The result is compared with the flag in both directions: a culled quad must really be
        // missing, not merely a visible one present.
        EXPECT_EQ(Near(PixelAt(frame, -0.5f, 0), Ogre::ColourValue::Green), c.anticlockwiseShown) << c.what;
        EXPECT_EQ(Near(PixelAt(frame, 0.5f, 0), Ogre::ColourValue::Green), c.clockwiseShown) << c.what;
    }
}

// A red quad in front and a green one behind cover the same centre pixel. Red there means that
// depth was compared, green that the later drawing simply covered the earlier.
TEST_F(TechniqueMaterialTest, DepthTestHidesFartherGeometryUnlessDisabled)
{
    struct Case {
        const char* what;
        GLTFUtils::QKTechniqueData technique;
        Ogre::ColourValue centre;
    };
    const Case cases[] = {
        {"depth test on", Technique({kDepthTest}), Ogre::ColourValue::Red},
        {"depth test enabled and disabled", Technique({kDepthTest}, {kDepthTest}), Ogre::ColourValue::Green},
        {"depth test never enabled", Technique({}), Ogre::ColourValue::Green},
    };
    for (const Case& c : cases) {
        engine().ClearScene();
        const std::string nearName = MakeTechniqueMaterial(c.technique, Ogre::ColourValue::Red);
        const std::string farName = MakeTechniqueMaterial(c.technique, Ogre::ColourValue::Green);
        QuadSpec nearQuad, farQuad;
        // A larger z is nearer to the camera.
        nearQuad.z = 1.0f;
        farQuad.z = -1.0f;
        // The far quad is drawn last, so only the depth test can keep it behind.
        AddQuad(nearName, nearQuad)->setRenderQueueGroup(Ogre::RENDER_QUEUE_MAIN);
        // The later queue group fixes the drawing order; without it the engine could sort the
        // quads itself and the result would not depend on the depth test alone.
        AddQuad(farName, farQuad)->setRenderQueueGroup(Ogre::RENDER_QUEUE_MAIN + 1);
        EXPECT_TRUE(Near(PixelAt(engine().Render(), 0, 0), c.centre)) << c.what;
    }
}

TEST_F(TechniqueMaterialTest, PassStatesFollowTheTechnique)
{
    GLTFUtils::QKTechniqueData technique = Technique({kDepthTest, kPolygonOffset, 3042});
    // The depth function 515 has to arrive as less-or-equal. It differs from the plain less that a
    // technique gets by default, so the check can't pass on an untouched setting.
    technique.depthFunc = 515;
    technique.depthMask = 0;
    // Two different numbers are used so that a mix-up of the constant and the slope part would be
    // noticed.
    technique.polygonOffset[0] = 2.0f;
    technique.polygonOffset[1] = 3.0f;
    Ogre::Pass* pass = PassOf(MakeTechniqueMaterial(technique, Ogre::ColourValue::White));
    EXPECT_EQ(pass->getDepthFunction(), Ogre::CMPF_LESS_EQUAL);
    EXPECT_FALSE(pass->getDepthWriteEnabled());
    EXPECT_EQ(pass->getDepthBiasConstant(), 2.0f);
    EXPECT_EQ(pass->getDepthBiasSlopeScale(), 3.0f);
    EXPECT_EQ(pass->getSourceBlendFactor(), Ogre::SBF_SOURCE_ALPHA);
    EXPECT_EQ(pass->getDestBlendFactor(), Ogre::SBF_ONE_MINUS_SOURCE_ALPHA);

    GLTFUtils::QKTechniqueData noOffset = Technique({}, {});
    // An offset is given while its state is not enabled, so the 5 must be ignored.
    noOffset.polygonOffset[0] = 5.0f;
    Ogre::Pass* plain = PassOf(MakeTechniqueMaterial(noOffset, Ogre::ColourValue::White));
    EXPECT_EQ(plain->getDepthBiasConstant(), 0.0f) << "without polygon offset the bias stays";
    // A depth test that was never enabled appears as a comparison that always passes. Depth
    // writing is separate and stays on unless the mask is 0.
    EXPECT_EQ(plain->getDepthFunction(), Ogre::CMPF_ALWAYS_PASS);
    EXPECT_TRUE(plain->getDepthWriteEnabled());
}

TEST_F(TechniqueMaterialTest, TexturesGetTheirSamplersAndMissingOnesTheMaterialColours)
{
    const std::string first = Unique("tfirst"), third = Unique("tthird");
    MakeSolidTexture(first, Ogre::ColourValue::Red);
    MakeSolidTexture(third, Ogre::ColourValue::Green);
    GLTFUtils::QKTextureData wrapPoint, oddValues;
    // Only some fields are set. The filters use 0 for none, 1 for point and 2 for linear, as the
    // checks on the first unit show.
    wrapPoint.addressModeU = 0;
    wrapPoint.minFilter = 1;
    wrapPoint.magFilter = 2;
    wrapPoint.mipFilter = 0;
    // Neither 7 nor 9 is a usable mode. They must do no harm: the unit of the third texture is
    // expected to have clamp addressing and an anisotropic mip filter, just like one with default
    // settings.
    oddValues.addressModeU = 7;
    oddValues.mipFilter = 9;
    AcArray<GLTFUtils::QKTextureData> samplers;
    samplers.setLogicalLength(3); // default samplers, then two replaced
    samplers[0] = wrapPoint;
    samplers[2] = oddValues;

    GLTFUtils::QKMaterialData colours;
    SetColours(colours, Ogre::ColourValue(0.1f, 0.2f, 0.3f), Ogre::ColourValue(0.4f, 0.5f, 0.6f, 0.7f));
    colours.shininess = 12;
    const std::string name = Unique("sampled");
    ASSERT_TRUE(CCreateGLTFObj::CreateMaterial(Names({first, "missing", third}), CString(name.c_str()), samplers,
                                               Technique({}), colours));
    Ogre::Pass* pass = PassOf(name);
    ASSERT_EQ(pass->getNumTextureUnitStates(), 2u);
    const Ogre::TextureUnitState* a = pass->getTextureUnitState(0);
    EXPECT_EQ(a->getTextureName(), first);
    EXPECT_EQ(a->getTextureAddressingMode().u, Ogre::TAM_WRAP);
    // Only the U mode was set above, yet V is expected to wrap as well.
    EXPECT_EQ(a->getTextureAddressingMode().v, Ogre::TAM_WRAP);
    EXPECT_EQ(a->getTextureFiltering(Ogre::FT_MIN), Ogre::FO_POINT);
    EXPECT_EQ(a->getTextureFiltering(Ogre::FT_MAG), Ogre::FO_LINEAR);
    EXPECT_EQ(a->getTextureFiltering(Ogre::FT_MIP), Ogre::FO_NONE);
    const Ogre::TextureUnitState* b = pass->getTextureUnitState(1);
    EXPECT_EQ(b->getTextureName(), third) << "the third texture moves up";
    EXPECT_EQ(b->getTextureAddressingMode().u, Ogre::TAM_CLAMP);
    EXPECT_EQ(b->getTextureFiltering(Ogre::FT_MIP), Ogre::FO_ANISOTROPIC);

    // One missing texture among three is enough for the material colours to be applied to the
    // whole pass, even though two units are in use.
    EXPECT_EQ(pass->getDiffuse(), Ogre::ColourValue(0.4f, 0.5f, 0.6f, 0.7f));
    EXPECT_EQ(pass->getAmbient(), Ogre::ColourValue(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(pass->getShininess(), 12.0f);
}

TEST_F(TechniqueMaterialTest, ColoursStayDefaultWhenEveryTextureExists)
{
    const std::string texture = Unique("present");
    MakeSolidTexture(texture, Ogre::ColourValue::Red);
    GLTFUtils::QKMaterialData colours;
    SetColours(colours, Ogre::ColourValue(0.1f, 0.2f, 0.3f));
    AcArray<GLTFUtils::QKTextureData> noSamplers; // fewer samplers than names: defaults apply
    const std::string name = Unique("allthere");
    ASSERT_TRUE(CCreateGLTFObj::CreateMaterial(Names({texture}), CString(name.c_str()), noSamplers, Technique({}),
                                               colours));
    Ogre::Pass* pass = PassOf(name);
    // The name list is not empty and its texture was found, so the given (0.1, 0.2, 0.3) is
    // ignored and the ambient colour stays at the engine's white.
    EXPECT_EQ(pass->getAmbient(), Ogre::ColourValue::White);
    ASSERT_EQ(pass->getNumTextureUnitStates(), 1u);
    EXPECT_EQ(pass->getTextureUnitState(0)->getTextureFiltering(Ogre::FT_MIN), Ogre::FO_ANISOTROPIC);
    EXPECT_EQ(pass->getTextureUnitState(0)->getTextureAddressingMode().u, Ogre::TAM_CLAMP);
}

TEST_F(TechniqueMaterialTest, AnExistingMaterialIsNotChanged)
{
    const std::string name = MakeTechniqueMaterial(Technique({kDepthTest}), Ogre::ColourValue::Red);
    GLTFUtils::QKMaterialData colours;
    SetColours(colours, Ogre::ColourValue::Blue);
    AcArray<GLTFUtils::QKTextureData> samplers;
    // This overload takes two more arguments, here null and 0, and must keep the same rule: an
    // existing name returns true and nothing is altered.
    EXPECT_TRUE(CCreateGLTFObj::CreateMaterial(CStringArray(), CString(name.c_str()), nullptr, 0, samplers,
                                               Technique({kCullFace}), colours));
    Ogre::Pass* pass = PassOf(name);
    // Each check would fail if the second call had its way: it enables culling, leaves out the
    // depth test, which would give always-pass in place of less, and brings blue in place of red.
    EXPECT_EQ(pass->getCullingMode(), Ogre::CULL_NONE);
    EXPECT_EQ(pass->getDepthFunction(), Ogre::CMPF_LESS);
    EXPECT_EQ(pass->getAmbient(), Ogre::ColourValue::Red);
}

} // namespace
