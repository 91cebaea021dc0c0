// What all four effects share: where they attach, switching off and on,
// reuse of their resources, and the order of several effects.
#include "EffectScene.h"

#include <OgreCompositor.h>
#include <OgreCompositorChain.h>
#include <OgreCompositorManager.h>
#include <OgreMaterialManager.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreTechnique.h>
#include <OgreViewport.h>

#include <functional>

#include "VexaMultiSys/VexaMultiSys.h"

namespace {

using effecttest::EffectTest;
using effecttest::kRounding;
using effecttest::PatchPixel;
using vexatest::Frame;
using vexatest::Near;

struct Effect {
    const char* name; // of its material and compositor
    std::function<bool()> create, destroy, has;
};

// The two colour effects get settings that visibly change the patches: saturation 0, and gamma 2,
// which turns a red of 204 into 163. Neutral values would fail the test for a difference above 20.
const Effect kEffects[] = {
    {"QKSnow", POSTPROCESS::CreateSnow, POSTPROCESS::DestorySnow, POSTPROCESS::HasSnow},
    {"QKRain", POSTPROCESS::CreateRain, POSTPROCESS::DestoryRain, POSTPROCESS::HasRain},
    {"QKColorCorrect", [] { return POSTPROCESS::CreateColorCorrect(1, 0, 1); }, POSTPROCESS::DestoryColorCorrect,
     POSTPROCESS::HasColorCorrect},
    {"QKColorLevel", [] { return POSTPROCESS::CreateColorLevel(0, 2, 255, 0, 255); }, POSTPROCESS::DestoryColorLevel,
     POSTPROCESS::HasColorLevel},
};

bool ChainHas(Ogre::Viewport* viewport, const char* compositor)
{
    Ogre::CompositorManager& manager = Ogre::CompositorManager::getSingleton();
    // getCompositorChain makes a chain for a viewport that has none, so hasCompositorChain is
    // asked first to keep this query from changing what it examines.
    return manager.hasCompositorChain(viewport) && manager.getCompositorChain(viewport)->getCompositor(compositor);
}

// A context whose scene manager has never rendered, so it has no current
// viewport, with or without the render window.
class SecondSceneManagerTest : public EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        m_fresh = engine().root->createSceneManager();
    }
    void TearDown() override
    {
        // The base class first hands the usual context back and switches the effects off. Only
        // then is the fresh scene manager destroyed, so that the context no longer names it.
        EffectTest::TearDown();
        engine().root->destroySceneManager(m_fresh);
    }
    void HandOverFreshSceneManager(bool withWindow)
    {
        void* values[11] = {};
        values[0] = engine().root;
        values[2] = m_fresh;
        // Converted to the base class before the type is lost in void*, since the RenderTarget
        // part of a window need not share the window's address.
        values[3] = withWindow ? static_cast<Ogre::RenderTarget*>(engine().window) : nullptr;
        VexaHostSetRenderContext(values);
    }

private:
    Ogre::SceneManager* m_fresh = nullptr;
};

TEST_F(EffectTest, EachEffectChangesTheFrameUntilItIsSwitchedOff)
{
    const Frame plain = PlainFrame();
    for (const Effect& effect : kEffects) {
        EXPECT_TRUE(effect.destroy()) << effect.name << ": off already, nothing to do";
        EXPECT_FALSE(effect.has()) << effect.name;

        ASSERT_TRUE(effect.create()) << effect.name;
        EXPECT_TRUE(effect.has()) << effect.name;
        EXPECT_TRUE(ChainHas(engine().viewport, effect.name)) << effect.name;
        EXPECT_GT(effecttest::LargestDifference(engine().Render(), plain), 20) << effect.name;

        EXPECT_TRUE(effect.destroy()) << effect.name;
        EXPECT_FALSE(effect.has()) << effect.name;
        EXPECT_FALSE(ChainHas(engine().viewport, effect.name)) << effect.name;
        // Exactly 0, with no allowance for rounding: once the effect is off, the scene is drawn
        // the same way as in the plain frame.
        EXPECT_EQ(effecttest::LargestDifference(engine().Render(), plain), 0) << effect.name;
    }
}

TEST_F(SecondSceneManagerTest, WithoutAnyViewportEffectsAreBuiltButStayOff)
{
    HandOverFreshSceneManager(false);
    for (const Effect& effect : kEffects) {
        // The result of create speaks for the resources, has for the attachment. With neither a
        // current viewport nor a window there is nothing to attach to, so the first is true and
        // the second false, while material and compositor exist all the same.
        EXPECT_TRUE(effect.create()) << effect.name;
        EXPECT_FALSE(effect.has()) << effect.name;
        EXPECT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists(effect.name)) << effect.name;
        EXPECT_TRUE(Ogre::CompositorManager::getSingleton().getByName(
            effect.name, Ogre::ResourceGroupManager::INTERNAL_RESOURCE_GROUP_NAME))
            << effect.name;
        EXPECT_TRUE(effect.destroy()) << effect.name;
    }
    engine().HandOverContext();
    EXPECT_FALSE(ChainHas(engine().viewport, "QKColorCorrect"));
}

TEST_F(SecondSceneManagerTest, WithoutACurrentViewportTheWindowsFirstViewportIsUsed)
{
    const Frame plain = PlainFrame();
    // The fresh manager has not rendered and so offers no current viewport; the window's first one
    // takes its place. That viewport still shows the patch scene, so the grey can be checked in
    // the picture.
    HandOverFreshSceneManager(true);
    ASSERT_TRUE(POSTPROCESS::CreateColorCorrect(1, 0, 1));
    EXPECT_TRUE(POSTPROCESS::HasColorCorrect());
    EXPECT_TRUE(ChainHas(engine().viewport, "QKColorCorrect"));

    const float luminance = effecttest::Luminance(PatchPixel(plain, engine(), 0));
    EXPECT_TRUE(Near(PatchPixel(engine().Render(), engine(), 0), Ogre::ColourValue(luminance, luminance, luminance),
                     kRounding));
}

TEST_F(EffectTest, TheSceneManagersCurrentViewportComesFirst)
{
    // A second, smaller viewport drawn after the first becomes the current one.
    Ogre::Viewport* inset = engine().window->addViewport(engine().camera, 1, 0.5f, 0.5f, 0.5f, 0.5f);
    PlainFrame();
    ASSERT_EQ(engine().scene->getCurrentViewport(), inset);

    ASSERT_TRUE(POSTPROCESS::CreateColorCorrect(1, 0, 1));
    EXPECT_TRUE(ChainHas(inset, "QKColorCorrect"));
    EXPECT_FALSE(ChainHas(engine().viewport, "QKColorCorrect"));

    POSTPROCESS::DestoryColorCorrect();
    EXPECT_FALSE(ChainHas(inset, "QKColorCorrect"));
    engine().window->removeViewport(1);
    // Drawing again makes the remaining viewport current, not the removed one.
    PlainFrame();
    ASSERT_EQ(engine().scene->getCurrentViewport(), engine().viewport);
}

TEST_F(EffectTest, SwitchingOnAgainReusesMaterialAndCompositor)
{
    const Frame plain = PlainFrame();
    ASSERT_TRUE(POSTPROCESS::CreateColorLevel(0, 2, 255, 0, 255));
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    Ogre::CompositorManager& compositors = Ogre::CompositorManager::getSingleton();
    // Plain pointers serve for comparing identity only: after the second creation the managers
    // must return the same objects.
    const Ogre::Material* material = materials.getByName("QKColorLevel").get();
    const Ogre::Compositor* compositor = compositors.getByName("QKColorLevel").get();
    ASSERT_NE(material, nullptr);
    ASSERT_NE(compositor, nullptr);
    POSTPROCESS::DestoryColorLevel();

    // New levels come with the second creation.
    ASSERT_TRUE(POSTPROCESS::CreateColorLevel(0, 1, 255, 0, 255));
    EXPECT_TRUE(POSTPROCESS::HasColorLevel());
    EXPECT_EQ(materials.getByName("QKColorLevel").get(), material);
    EXPECT_EQ(compositors.getByName("QKColorLevel").get(), compositor);
    // Filling the reused material a second time would leave a second technique, pass or texture
    // unit.
    EXPECT_EQ(material->getNumTechniques(), 1u);
    EXPECT_EQ(material->getTechnique(0)->getNumPasses(), 1u);
    EXPECT_EQ(material->getTechnique(0)->getPass(0)->getNumTextureUnitStates(), 1u);
    EXPECT_LE(effecttest::LargestDifference(engine().Render(), plain), 2);
}

TEST_F(EffectTest, TwoEffectsApplyInTheOrderOfTheirCreation)
{
    const Frame plain = PlainFrame();
    const Ogre::ColourValue s = PatchPixel(plain, engine(), 0);
    auto grey = [](const Ogre::ColourValue& c) {
        const float l = effecttest::Luminance(c);
        return Ogre::ColourValue(l, l, l);
    };
    // With full ranges, gamma 2 simply squares a channel.
    auto square = [](const Ogre::ColourValue& c) { return effecttest::Levels(c, 0, 2, 255, 0, 255); };
    // For patch 0 grey comes to about 0.32 and its square to 0.10, while squaring first gives
    // (0.64, 0.04, 0.01) and a grey of 0.17. The gap of 0.06 is well beyond the rounding
    // allowance, so the picture can tell the orders apart.
    const Ogre::ColourValue greyFirst = square(grey(s));
    const Ogre::ColourValue levelsFirst = grey(square(s));
    ASSERT_FALSE(Near(greyFirst, levelsFirst, 0.03f)) << "the two orders must tell apart";

    ASSERT_TRUE(POSTPROCESS::CreateColorCorrect(1, 0, 1));
    ASSERT_TRUE(POSTPROCESS::CreateColorLevel(0, 2, 255, 0, 255));
    EXPECT_TRUE(Near(PatchPixel(engine().Render(), engine(), 0), greyFirst, kRounding));
    // Both go off, so that the second pair attaches to the chain in its own order.
    effecttest::SwitchAllEffectsOff();

    ASSERT_TRUE(POSTPROCESS::CreateColorLevel(0, 2, 255, 0, 255));
    ASSERT_TRUE(POSTPROCESS::CreateColorCorrect(1, 0, 1));
    EXPECT_TRUE(Near(PatchPixel(engine().Render(), engine(), 0), levelsFirst, kRounding));
}

} // namespace
