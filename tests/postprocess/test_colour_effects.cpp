// Colour correction and colour levels, rendered on the real engine and read
// back from the window.
#include "EffectScene.h"

#include <OgreGpuProgramParams.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>

namespace {

using effecttest::EffectTest;
using effecttest::kRounding;
using effecttest::Patches;
using effecttest::PatchPixel;
using vexatest::Frame;
using vexatest::Near;

using ColourEffectTest = EffectTest;

// The floats of a named constant of a material's fragment program, as the
// program will receive them.
const float* FragmentConstant(const char* material, const char* constant)
{
    // Null means that the material or the constant is missing. The result points into the
    // parameters the material's pass holds, so it is good only as long as that material keeps
    // them.
    Ogre::MaterialPtr found = Ogre::MaterialManager::getSingleton().getByName(material);
    if (!found)
        return nullptr;
    Ogre::GpuProgramParametersSharedPtr parameters = found->getTechnique(0)->getPass(0)->getFragmentProgramParameters();
    // A missing name gives a null definition rather than an exception here; physicalIndex is the
    // constant's offset in the float buffer.
    const Ogre::GpuConstantDefinition* definition = parameters->_findNamedConstantDefinition(constant);
    return definition ? parameters->getFloatPointer(definition->physicalIndex) : nullptr;
}

TEST_F(ColourEffectTest, NeutralSettingsLeaveTheImageUnchanged)
{
    const Frame plain = PlainFrame();

    ASSERT_TRUE(POSTPROCESS::CreateColorCorrect(1, 1, 1));
    EXPECT_TRUE(POSTPROCESS::HasColorCorrect());
    // Even neutral settings send the scene through an 8-bit texture, so a difference of two byte
    // steps is allowed per channel.
    EXPECT_LE(effecttest::LargestDifference(engine().Render(), plain), 2);
    POSTPROCESS::DestoryColorCorrect();

    ASSERT_TRUE(POSTPROCESS::CreateColorLevel(0, 1, 255, 0, 255));
    EXPECT_TRUE(POSTPROCESS::HasColorLevel());
    EXPECT_LE(effecttest::LargestDifference(engine().Render(), plain), 2);
}

TEST_F(ColourEffectTest, NoSaturationGivesTheLuminanceGrey)
{
    const Frame plain = PlainFrame();
    // The second value is the saturation. Patch 0, about (0.8, 0.2, 0.1), has luminance 0.172 +
    // 0.143 + 0.007 = 0.322, and all three channels must become that. The plain frame supplies the
    // input, so what the engine itself does to the colours cancels out.
    ASSERT_TRUE(POSTPROCESS::CreateColorCorrect(1, 0, 1));
    const Frame grey = engine().Render();
    for (size_t i = 0; i < Patches().size(); ++i) {
        const float luminance = effecttest::Luminance(PatchPixel(plain, engine(), i));
        const Ogre::ColourValue expected(luminance, luminance, luminance);
        EXPECT_TRUE(Near(PatchPixel(grey, engine(), i), expected, kRounding)) << "patch " << i;
    }
}

TEST_F(ColourEffectTest, BrightnessAndContrastFollowTheirFormula)
{
    const Frame plain = PlainFrame();
    constexpr float kBrightness = 1.2f, kContrast = 0.5f;
    ASSERT_TRUE(POSTPROCESS::CreateColorCorrect(kBrightness, 1, kContrast));
    const Frame corrected = engine().Render();
    for (size_t i = 0; i < Patches().size(); ++i) {
        const Ogre::ColourValue s = PatchPixel(plain, engine(), i);
        // Brightness scales first, then contrast pulls towards 0.5: 0.8 becomes 0.96 and then
        // 0.73. The other order would give 0.78. With these factors the results stay between 0.25
        // and 0.85, so no clamping is needed.
        auto channel = [&](float v) { return 0.5f + (v * kBrightness - 0.5f) * kContrast; };
        const Ogre::ColourValue expected(channel(s.r), channel(s.g), channel(s.b));
        EXPECT_TRUE(Near(PatchPixel(corrected, engine(), i), expected, kRounding)) << "patch " << i;
    }
}

TEST_F(ColourEffectTest, UpdateShowsInTheNextFrameAndCreationSetsItsOwnValues)
{
    const Frame plain = PlainFrame();
    ASSERT_TRUE(POSTPROCESS::CreateColorCorrect(1, 1, 1));
    EXPECT_LE(effecttest::LargestDifference(engine().Render(), plain), 2);

    EXPECT_TRUE(POSTPROCESS::UpdateColorCorrect(1, 0, 1));
    const Frame grey = engine().Render();
    const float luminance = effecttest::Luminance(PatchPixel(plain, engine(), 0));
    EXPECT_TRUE(Near(PatchPixel(grey, engine(), 0), Ogre::ColourValue(luminance, luminance, luminance), kRounding));

    // Changed while off, then switched on with neutral values: creation wins.
    POSTPROCESS::DestoryColorCorrect();
    // The update is accepted while the effect is off but shows nothing, and its values must not
    // survive the next creation, which would then render grey instead of neutral.
    EXPECT_TRUE(POSTPROCESS::UpdateColorCorrect(2, 0, 0.5));
    EXPECT_LE(effecttest::LargestDifference(engine().Render(), plain), 2) << "off means the plain scene";
    ASSERT_TRUE(POSTPROCESS::CreateColorCorrect(1, 1, 1));
    EXPECT_LE(effecttest::LargestDifference(engine().Render(), plain), 2);
}

TEST_F(ColourEffectTest, LevelsFollowTheirFormula)
{
    struct Case {
        float inBlack, gamma, inWhite, outBlack, outWhite;
    };
    // In the first case a red of 0.8 is 204: (204 - 20) / 200 = 0.92, its square root is 0.959,
    // then 0.959 * 230 + 10 = 230.6, or 0.904 of full scale. The inverted case turns 0.8 into 0.2.
    const Case cases[] = {
        {20, 0.5f, 220, 10, 240},
        {40, 2.2f, 200, 0, 255},
        {0, 1, 255, 255, 0}, // inverted output
    };
    const Frame plain = PlainFrame();
    for (const Case& c : cases) {
        ASSERT_TRUE(POSTPROCESS::CreateColorLevel(c.inBlack, c.gamma, c.inWhite, c.outBlack, c.outWhite));
        const Frame levelled = engine().Render();
        for (size_t i = 0; i < Patches().size(); ++i) {
            const Ogre::ColourValue expected = effecttest::Levels(PatchPixel(plain, engine(), i), c.inBlack, c.gamma,
                                                                  c.inWhite, c.outBlack, c.outWhite);
            EXPECT_TRUE(Near(PatchPixel(levelled, engine(), i), expected, kRounding))
                << "patch " << i << " gamma " << c.gamma;
        }
        // No update function: new levels are a new creation.
        POSTPROCESS::DestoryColorLevel();
    }
}

TEST_F(ColourEffectTest, EqualBlackAndWhitePointsGiveAThresholdAtTheBlackPoint)
{
    const Frame plain = PlainFrame();
    constexpr float kPoint = 100;
    ASSERT_TRUE(POSTPROCESS::CreateColorLevel(kPoint, 1, kPoint, 0, 255));
    const Frame levelled = engine().Render();
    for (size_t i = 0; i < Patches().size(); ++i) {
        const Ogre::ColourValue s = PatchPixel(plain, engine(), i);
        // Levels would divide by zero here, so the expectation is written as a step. Bytes are
        // whole numbers: 100 stays black and 101 turns white, and the half keeps float rounding in
        // v * 255 from tipping 100 over.
        auto threshold = [&](float v) { return v * 255.0f > kPoint + 0.5f ? 1.0f : 0.0f; };
        const Ogre::ColourValue expected(threshold(s.r), threshold(s.g), threshold(s.b));
        EXPECT_TRUE(Near(PatchPixel(levelled, engine(), i), expected, kRounding)) << "patch " << i;
    }
    EXPECT_TRUE(Near(levelled.At(0, 0), Ogre::ColourValue::Black, kRounding)) << "the background";

    // Some drivers turn the 0 / 0 of equal points into NaN pixels; the
    // program must be handed points it can divide by.
    const float* in = FragmentConstant("QKColorLevel", "u_InColorParam");
    ASSERT_NE(in, nullptr);
    EXPECT_FLOAT_EQ(in[0], kPoint);
    EXPECT_GT(in[2], in[0]);
    // Byte 101 lies 1 above the black point; divided by a width below 1 it exceeds 1 and is
    // clamped to white.
    EXPECT_LT(in[2], kPoint + 1) << "every 8-bit level above the black point still counts as white";
}

} // namespace
