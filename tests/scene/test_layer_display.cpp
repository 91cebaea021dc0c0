// How a layer's objects are drawn: shown or hidden, faded through a named
// fragment-program constant, marked as holes; single entities made
// translucent; the direction towards the sun.
#include "SceneTestKit.h"

#include <OgreBillboardSet.h>
#include <OgreLight.h>
#include <OgreManualObject.h>

namespace {

using namespace scenekit;
using vexatest::EngineTest;

using LayerDisplayTest = EngineTest;

// Spots far enough apart for separate checks: a kit quad is 0.4 wide, so the one at kLeft covers x
// from -0.7 to -0.3 and the one at kRight 0.3 to 0.7.
const Ogre::Vector3 kLeft(-0.5f, 0, 0), kRight(0.5f, 0, 0), kTop(0, 0.5f, 0);

// Hiding must reach nodes below the object node and must stop at the layer named, even where
// another layer's path is the beginning of its own.
TEST_F(LayerDisplayTest, HiddenLayerLeavesTheFrameAndComesBack)
{
    const std::string quad = RedQuad();
    PlaceEntity("Site/Walls", "walls-node", "walls-entity", quad, kLeft);
    // The offset is relative to walls-node, which sits at kLeft: (-0.5, 0, 0) + (0.5, 0.5, 0) puts
    // the deeper entity at kTop. It is attached through the engine, so the library has not placed
    // it itself.
    Scene().getSceneNode("walls-node")->createChildSceneNode("walls-deeper", kTop - kLeft)
        ->attachObject(Scene().createEntity("walls-deeper-entity", quad));
    PlaceEntity("Site", "site-node", "site-entity", quad, kRight);

    EXPECT_TRUE(CCreateGLTFObj::SetLayerVisible("Site/Walls", false));
    vexatest::Frame hidden = engine().Render();
    // Counting to zero is stricter than a failed ShowsAt, which would also accept a quad that is
    // still partly drawn.
    EXPECT_EQ(CountAround(hidden, kLeft, Ogre::ColourValue::Red), 0);
    EXPECT_EQ(CountAround(hidden, kTop, Ogre::ColourValue::Red), 0);
    EXPECT_TRUE(ShowsAt(hidden, kRight, Ogre::ColourValue::Red)) << "the layer Site is another layer";

    // Hidden with a slash and shown again with a backslash: both spellings must name the same
    // layer node.
    EXPECT_TRUE(CCreateGLTFObj::SetLayerVisible("Site\\Walls", true));
    vexatest::Frame shown = engine().Render();
    EXPECT_TRUE(ShowsAt(shown, kLeft, Ogre::ColourValue::Red));
    EXPECT_TRUE(ShowsAt(shown, kTop, Ogre::ColourValue::Red));
}

// A refused call must return false and also leave the entity as it was, so visibility and queue
// are checked after each group of refusals.
TEST_F(LayerDisplayTest, LayerOperationsNeedAnExistingLayerAndAScene)
{
    PlaceEntity("A/B", "ab-node", "ab-entity", RedQuad());
    Ogre::Entity* entity = Scene().getEntity("ab-entity");
    // Near misses of "A/B": an empty path, its first part, its last part, and the full path with a
    // trailing separator.
    for (const char* path : {"", "A", "B", "A/B/"}) {
        EXPECT_FALSE(CCreateGLTFObj::SetLayerVisible(path, false)) << path;
        EXPECT_FALSE(CCreateGLTFObj::SetLayerObjAlpha(path, "u_fade", 0.5)) << path;
        EXPECT_FALSE(CCreateGLTFObj::SetLayerObjHole(path, true)) << path;
    }
    EXPECT_TRUE(entity->isVisible());
    EXPECT_EQ(entity->getRenderQueueGroup(), Ogre::RENDER_QUEUE_MAIN);

    // Only the library loses its context here. The scene lives on, which is why the entity pointer
    // can still be used after HandOverContext.
    engine().ClearContext();
    EXPECT_FALSE(CCreateGLTFObj::SetLayerVisible("A/B", false));
    EXPECT_FALSE(CCreateGLTFObj::SetLayerObjAlpha("A/B", "u_fade", 0.5));
    EXPECT_FALSE(CCreateGLTFObj::SetLayerObjHole("A/B", true));
    EXPECT_FALSE(CCreateGLTFObj::SetAlphaRenderQueueGroup("ab-entity"));
    engine().HandOverContext();
    EXPECT_TRUE(entity->isVisible());
    EXPECT_EQ(entity->getRenderQueueGroup(), Ogre::RENDER_QUEUE_MAIN);
}

TEST_F(LayerDisplayTest, AlphaFadesTheLayerInThePixelsThroughTheNamedConstant)
{
    // FadeMaterial hands back an existing material as it stands, with the constant last set on it,
    // so this test uses a name of its own to begin at 1.0.
    const std::string material = FadeMaterial("display/fade");
    const std::string quad = QuadMesh("display/fade-quad", {material});
    PlaceEntity("Faded", "faded-node", "faded-entity", quad, kLeft);
    ASSERT_TRUE(ShowsAt(engine().Render(), kLeft, Ogre::ColourValue::Red));

    EXPECT_TRUE(CCreateGLTFObj::SetLayerObjAlpha("Faded", "u_fade", 0.5));
    // The stored constant is checked before the pixels, so a failure tells whether the value was
    // not set or was set and not drawn. 0.5 is exact in a float.
    EXPECT_FLOAT_EQ(FragmentConstant(material, "u_fade"), 0.5f);
    vexatest::Frame faded = engine().Render();
    EXPECT_TRUE(ShowsAt(faded, kLeft, Ogre::ColourValue(0.5f, 0, 0))) << faded.At(64, 128);
    EXPECT_EQ(Scene().getEntity("faded-entity")->getRenderQueueGroup(), 51);

    EXPECT_TRUE(CCreateGLTFObj::SetLayerObjAlpha("Faded", "u_fade", 1.0));
    EXPECT_TRUE(ShowsAt(engine().Render(), kLeft, Ogre::ColourValue::Red));
    EXPECT_EQ(Scene().getEntity("faded-entity")->getRenderQueueGroup(), 51) << "an opaque alpha does not move it back";
}

// One layer holds every kind of object the rule tells apart: an entity with the program, one
// already marked as a hole, one without programs, a manual object on a deeper node and a billboard
// set.
TEST_F(LayerDisplayTest, AlphaQueueRuleAndWhichRenderablesReceiveTheConstant)
{
    const std::string fade = FadeMaterial("display/fade-rule");
    const std::string fadeQuad = QuadMesh("display/fade-rule-quad", {fade});
    const std::string plainQuad = RedQuad();
    Ogre::Entity* programmed = PlaceEntity("Rule", "rule-node", "rule-programmed", fadeQuad);
    Ogre::Entity* hole = PlaceEntity("Rule", "rule-node", "rule-hole", fadeQuad);
    // 62 is the queue SetLayerObjHole moves objects to; it is set by hand here so that this test
    // depends on the alpha call alone.
    hole->setRenderQueueGroup(62);
    Ogre::Entity* plain = PlaceEntity("Rule", "rule-node", "rule-plain", plainQuad);
    Ogre::ManualObject* sketch = Scene().createManualObject("rule-sketch");
    // A single vertex is enough to give the manual object a section that carries the material.
    // Nothing is rendered in this test.
    sketch->begin(fade);
    sketch->position(0, 0, 0);
    sketch->end();
    Scene().getSceneNode("rule-node")->createChildSceneNode("rule-child")->attachObject(sketch);
    Ogre::BillboardSet* other = Scene().createBillboardSet("rule-billboards");
    Scene().getSceneNode("rule-node")->attachObject(other);

    // 0.999 counts as opaque: nothing moves, the constant is still set.
    EXPECT_TRUE(CCreateGLTFObj::SetLayerObjAlpha("Rule", "u_fade", 0.999));
    EXPECT_FLOAT_EQ(FragmentConstant(fade, "u_fade"), 0.999f);
    for (Ogre::MovableObject* object : {static_cast<Ogre::MovableObject*>(programmed), static_cast<Ogre::MovableObject*>(plain), static_cast<Ogre::MovableObject*>(sketch)})
        EXPECT_EQ(object->getRenderQueueGroup(), 50) << object->getName();

    // A constant the program does not declare changes no value, but the
    // queue rule still applies, also to objects without programs.
    EXPECT_TRUE(CCreateGLTFObj::SetLayerObjAlpha("Rule", "u_other", 0.25));
    EXPECT_FLOAT_EQ(FragmentConstant(fade, "u_fade"), 0.999f);
    EXPECT_EQ(programmed->getRenderQueueGroup(), 51);
    EXPECT_EQ(plain->getRenderQueueGroup(), 51);
    EXPECT_EQ(sketch->getRenderQueueGroup(), 51) << "manual objects on nodes below are reached";
    EXPECT_EQ(hole->getRenderQueueGroup(), 62) << "a hole stays a hole";
    EXPECT_EQ(other->getRenderQueueGroup(), Ogre::RENDER_QUEUE_MAIN) << "other kinds are left alone";

    // The constant belongs to the shared pass, so any user of the material would carry it there.
    // With both entities switched to kit/red, the value 0.3 can arrive only through the manual
    // object's section.
    sketch->setRenderQueueGroup(50);
    programmed->setMaterialName("kit/red");
    hole->setMaterialName("kit/red");
    EXPECT_TRUE(CCreateGLTFObj::SetLayerObjAlpha("Rule", "u_fade", 0.3));
    EXPECT_FLOAT_EQ(FragmentConstant(fade, "u_fade"), 0.3f) << "only the manual object's section still uses it";
}

TEST_F(LayerDisplayTest, HoleMarksAndClearsEveryEntityAndManualObjectOfTheLayer)
{
    Ogre::Entity* opaque = PlaceEntity("Holes", "holes-node", "holes-opaque", RedQuad());
    Ogre::Entity* translucent = PlaceEntity("Holes", "holes-node", "holes-translucent", RedQuad());
    // Starts out as a translucent object would, to show that marking overrides queue 51 as well as
    // 50.
    translucent->setRenderQueueGroup(51);
    Ogre::ManualObject* sketch = Scene().createManualObject("holes-sketch");
    // Attached to the layer node itself and without any section, so the mark must not depend on an
    // object node or on a material.
    Scene().getSceneNode("Holes")->attachObject(sketch);
    Ogre::BillboardSet* other = Scene().createBillboardSet("holes-billboards");
    // 64 differs from 50, 51 and 62, so any write to the billboard set's queue would show.
    other->setRenderQueueGroup(64);
    Scene().getSceneNode("holes-node")->attachObject(other);
    Ogre::Entity* outside = PlaceEntity("Elsewhere", "elsewhere-node", "holes-outside", RedQuad());

    EXPECT_TRUE(CCreateGLTFObj::SetLayerObjHole("Holes", true));
    EXPECT_EQ(opaque->getRenderQueueGroup(), 62);
    EXPECT_EQ(translucent->getRenderQueueGroup(), 62);
    EXPECT_EQ(sketch->getRenderQueueGroup(), 62);
    EXPECT_EQ(other->getRenderQueueGroup(), 64);
    EXPECT_EQ(outside->getRenderQueueGroup(), 50);

    // Alpha no longer moves them; clearing the mark puts all into the main queue.
    EXPECT_TRUE(CCreateGLTFObj::SetLayerObjAlpha("Holes", "u_fade", 0.5));
    EXPECT_EQ(opaque->getRenderQueueGroup(), 62);
    // Moved out of the hole queue by hand: clearing must reset this entity too, and not just those
    // still at 62. The queue held before the mark is not restored either, since it was 51 and ends
    // as 50.
    translucent->setRenderQueueGroup(51);
    EXPECT_TRUE(CCreateGLTFObj::SetLayerObjHole("Holes", false));
    EXPECT_EQ(opaque->getRenderQueueGroup(), 50);
    EXPECT_EQ(translucent->getRenderQueueGroup(), 50);
    EXPECT_EQ(sketch->getRenderQueueGroup(), 50);
    EXPECT_EQ(other->getRenderQueueGroup(), 64);
}

// Unlike the layer's alpha, which leaves a hole at 62, the call for a single entity moves it to 51
// whatever queue it was in.
TEST_F(LayerDisplayTest, SingleEntityMovesToTheTranslucentQueue)
{
    Ogre::Entity* entity = PlaceEntity("Single", "single-node", "Single-Entity", RedQuad());
    EXPECT_FALSE(CCreateGLTFObj::SetAlphaRenderQueueGroup("single-entity")) << "entity names are exact";
    EXPECT_FALSE(CCreateGLTFObj::SetAlphaRenderQueueGroup(""));
    EXPECT_EQ(entity->getRenderQueueGroup(), 50);
    EXPECT_TRUE(CCreateGLTFObj::SetAlphaRenderQueueGroup("Single-Entity"));
    EXPECT_EQ(entity->getRenderQueueGroup(), 51);
    entity->setRenderQueueGroup(62);
    EXPECT_TRUE(CCreateGLTFObj::SetAlphaRenderQueueGroup("Single-Entity"));
    EXPECT_EQ(entity->getRenderQueueGroup(), 51);
}

// Keeps the deprecated setter in one place, so that its warning is silenced for this call and
// stays on for the rest of the file.
void SetSunDirection(Ogre::Light* light, const Ogre::Vector3& direction)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    light->setDirection(direction);
#pragma GCC diagnostic pop
}

// The result is the light's direction reversed, with y and z exchanged: (x, y, z) becomes (-x, -z,
// -y). Without a scene or a light of the exact name it is kIdentity.
TEST_F(LayerDisplayTest, SunDirectionPointsTowardsTheSunWithTheUpAxisLast)
{
    EXPECT_EQ(CCreateGLTFObj::LightSunDirection(), AcGeVector3d::kIdentity) << "no sun light";
    Ogre::Light* sun = Scene().createLight("SunLight");
    sun->setType(Ogre::Light::LT_DIRECTIONAL);
    // The third case is not of unit length and its three components differ, so it catches both a
    // normalised result and swapped axes: (0.25, -0.5, 2) gives (-0.25, -2, 0.5). These values are
    // exact in float and double.
    struct Case {
        Ogre::Vector3 direction;
        AcGeVector3d expected;
    } cases[] = {
        {{0, -1, 0}, {0, 0, 1}},
        {{1, 0, 0}, {-1, 0, 0}},
        {{0.25f, -0.5f, 2.0f}, {-0.25, -2.0, 0.5}},
    };
    for (const Case& c : cases) {
        SetSunDirection(sun, c.direction);
        const AcGeVector3d towards = CCreateGLTFObj::LightSunDirection();
        // Negating a zero component can give -0.0, which EXPECT_DOUBLE_EQ accepts as equal to 0.0.
        EXPECT_DOUBLE_EQ(towards.x, c.expected.x) << c.direction;
        EXPECT_DOUBLE_EQ(towards.y, c.expected.y) << c.direction;
        EXPECT_DOUBLE_EQ(towards.z, c.expected.z) << c.direction;
    }
    engine().ClearContext();
    EXPECT_EQ(CCreateGLTFObj::LightSunDirection(), AcGeVector3d::kIdentity) << "no scene";
    engine().HandOverContext();
    // The real sun has to go first, or the last lookup would find it and say nothing about the
    // lower-case name.
    Scene().destroyLight(sun);
    Scene().createLight("sunlight");
    EXPECT_EQ(CCreateGLTFObj::LightSunDirection(), AcGeVector3d::kIdentity) << "the name is exact";
}

} // namespace
