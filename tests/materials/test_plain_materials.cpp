// Plain materials on screen: lit grey, textured and alpha blended; an
// existing name left as it is; removal and the existence test.
#include "MaterialTestSupport.h"

#include <OgreLight.h>
#include <OgreTextureUnitState.h>

namespace {

using namespace mattest;
using vexatest::Near;

using PlainMaterialTest = AmbientLitTest;

// The same grey material is drawn twice, first under ambient light alone and then under one
// directional light alone, so each half of its lighting is measured by itself.
TEST_F(PlainMaterialTest, GreyMaterialIsLitByAmbientAndByLights)
{
    const std::string name = Unique("grey");
    ASSERT_TRUE(CCreateGLTFObj::CreateMaterial(CString(name.c_str())));
    QuadSpec back;
    back.clockwise = true; // not culled either
    AddQuad(name, back);

    // Ambient 0.5 under white ambient light, nothing else.
    EXPECT_TRUE(Near(PixelAt(engine().Render(), 0, 0), Ogre::ColourValue(0.5f, 0.5f, 0.5f), 0.02f));

    // Diffuse 0.5 under a red light shining straight at the quad.
    engine().scene->setAmbientLight(Ogre::ColourValue::Black);
    // With the ambient light now black, only this light can add colour: diffuse 0.5 times red 1.0
    // at a right angle gives (0.5, 0, 0). Its specular colour is black because the material also
    // reflects specular light, and a highlight would push red above 0.5.
    Ogre::Light* light = engine().scene->createLight();
    light->setType(Ogre::Light::LT_DIRECTIONAL);
    light->setDiffuseColour(Ogre::ColourValue::Red);
    light->setSpecularColour(Ogre::ColourValue::Black);
    Ogre::SceneNode* lightNode = engine().scene->getRootSceneNode()->createChildSceneNode();
    lightNode->attachObject(light);
    lightNode->setDirection(Ogre::Vector3::NEGATIVE_UNIT_Z, Ogre::Node::TS_WORLD);
    QuadSpec front;
    // The second quad stands in front of the first, which is still in the scene, so the centre
    // pixel comes from the quad with the other winding.
    front.z = 0.1f;
    AddQuad(name, front);
    EXPECT_TRUE(Near(PixelAt(engine().Render(), 0, 0), Ogre::ColourValue(0.5f, 0.0f, 0.0f), 0.03f));
}

TEST_F(PlainMaterialTest, GreySettingsAndPointSize)
{
    const std::string name = Unique("points");
    // The optional last argument is the point size; without it the size stays 1, as the next test
    // expects.
    ASSERT_TRUE(CCreateGLTFObj::CreateMaterial(CString(name.c_str()), 3));
    Ogre::Pass* pass = PassOf(name);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->getPointSize(), 3.0f);
    EXPECT_TRUE(pass->getLightingEnabled());
    EXPECT_EQ(pass->getCullingMode(), Ogre::CULL_NONE);
    EXPECT_EQ(pass->getDiffuse(), Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(pass->getSpecular(), Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(pass->getShininess(), 20.0f);
}

TEST_F(PlainMaterialTest, AnExistingNameKeepsItsMaterialUnchanged)
{
    const std::string name = Unique("kept");
    const CString cname(name.c_str());
    ASSERT_TRUE(CCreateGLTFObj::CreateMaterial(cname));
    MakeSolidTexture(Unique("unused"), Ogre::ColourValue::Red);
    // Both later calls return true although they change nothing, so success means that the name
    // exists, not that the settings were applied. Had the 3 been applied, the point size below
    // would be 3 instead of 1.
    EXPECT_TRUE(CCreateGLTFObj::CreateMaterial(cname, 3));
    EXPECT_TRUE(CCreateGLTFObj::CreateMaterial(Names({"anything"}), cname));
    Ogre::Pass* pass = PassOf(name);
    EXPECT_EQ(pass->getPointSize(), 1.0f);
    EXPECT_EQ(pass->getNumTextureUnitStates(), 0u);
}

TEST_F(PlainMaterialTest, TexturedMaterialBlendsByAlphaOverTheBackground)
{
    const std::string texture = Unique("halfred");
    MakeSolidTexture(texture, Ogre::ColourValue(1.0f, 0.0f, 0.0f, 0.5f));
    const std::string name = Unique("textured");
    ASSERT_TRUE(CCreateGLTFObj::CreateMaterial(Names({texture}), CString(name.c_str())));
    // The source is red with alpha 0.5, so blending gives 0.5 * red + (1 - 0.5) * blue = (0.5, 0,
    // 0.5). Without blending the centre would be pure red.
    engine().SetBackground(Ogre::ColourValue::Blue);
    QuadSpec q;
    q.clockwise = true;
    AddQuad(name, q);
    const vexatest::Frame frame = engine().Render();
    EXPECT_TRUE(Near(PixelAt(frame, 0, 0), Ogre::ColourValue(0.5f, 0.0f, 0.5f), 0.03f)) << PixelAt(frame, 0, 0);
    // This point lies outside the quad and proves that the blue background itself is drawn
    // unchanged.
    EXPECT_TRUE(Near(PixelAt(frame, 0.8f, 0.8f), Ogre::ColourValue::Blue));
}

TEST_F(PlainMaterialTest, MissingTexturesAreSkippedAndTheRestKeepTheirOrder)
{
    const std::string first = Unique("first"), second = Unique("second");
    MakeSolidTexture(first, Ogre::ColourValue::Red);
    MakeSolidTexture(second, Ogre::ColourValue::Green);
    const std::string name = Unique("units");
    // Three names give two units: the missing middle one leaves no gap, so the third name lands in
    // unit 1.
    ASSERT_TRUE(CCreateGLTFObj::CreateMaterial(Names({first, "no such texture", second}), CString(name.c_str())));
    Ogre::Pass* pass = PassOf(name);
    // A fatal check, because the loop below fetches units 0 and 1 and must not ask for one that is
    // not there.
    ASSERT_EQ(pass->getNumTextureUnitStates(), 2u);
    for (unsigned i = 0; i < 2; ++i) {
        const Ogre::TextureUnitState* unit = pass->getTextureUnitState(i);
        EXPECT_EQ(unit->getTextureName(), i == 0 ? first : second);
        EXPECT_EQ(unit->getTextureCoordSet(), 0u);
        EXPECT_EQ(unit->getTextureAddressingMode().u, Ogre::TAM_CLAMP);
        EXPECT_EQ(unit->getTextureFiltering(Ogre::FT_MIP), Ogre::FO_ANISOTROPIC);
    }

    const std::string empty = Unique("empty");
    // An empty list still makes a material, with the same alpha blending and no culling as a
    // textured one.
    ASSERT_TRUE(CCreateGLTFObj::CreateMaterial(CStringArray(), CString(empty.c_str())));
    Ogre::Pass* bare = PassOf(empty);
    EXPECT_EQ(bare->getNumTextureUnitStates(), 0u);
    EXPECT_EQ(bare->getSourceBlendFactor(), Ogre::SBF_SOURCE_ALPHA);
    EXPECT_EQ(bare->getDestBlendFactor(), Ogre::SBF_ONE_MINUS_SOURCE_ALPHA);
    EXPECT_EQ(bare->getCullingMode(), Ogre::CULL_NONE);
}

TEST_F(PlainMaterialTest, DestroyAndExistence)
{
    const CString name(Unique("gone").c_str());
    EXPECT_FALSE(CCreateGLTFObj::IsMaterialExists(name));
    // The order matters: removal is tried while the name is still free, and again after creation,
    // where the existence test has to turn from true to false.
    EXPECT_TRUE(CCreateGLTFObj::DestoryMaterial(name)) << "removing nothing is success";
    ASSERT_TRUE(CCreateGLTFObj::CreateMaterial(name));
    EXPECT_TRUE(CCreateGLTFObj::IsMaterialExists(name));
    EXPECT_TRUE(CCreateGLTFObj::DestoryMaterial(name));
    EXPECT_FALSE(CCreateGLTFObj::IsMaterialExists(name));
}

} // namespace
