// A texture made by the library, drawn on a quad, shows its colours on screen.
#include "Engine.h"
#include "TextureTestSupport.h"

#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include <functional>

namespace {

using namespace texturetest;
using vexatest::EngineTest;

class TexturedQuadTest : public EngineTest {
protected:
    // Also clears up after a test that an assertion ended halfway through its loop. The material
    // belongs to the global manager, not to the scene, so it is removed separately, and that
    // manager must still exist after the base class has finished.
    void TearDown() override
    {
        EngineTest::TearDown();
        RemoveMaterial();
    }

    // Can be called when the material is already gone, as happens when the loop has removed it
    // before TearDown does.
    static void RemoveMaterial()
    {
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        if (materials.resourceExists(kMaterial))
            materials.remove(kMaterial);
    }

    // An unlit quad over the middle half of the view, the texture's top row
    // at the top, sampled without filtering.
    void DrawQuad(const char* textureName)
    {
        // Creating a second material of the same name throws, so the previous one has to be
        // removed before this is called again.
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(
            kMaterial, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        // Without lighting the pixels on screen are the texture's own colours, and without culling
        // the order of the corners cannot hide the quad.
        pass->setLightingEnabled(false);
        pass->setCullingMode(Ogre::CULL_NONE);
        Ogre::TextureUnitState* unit = pass->createTextureUnitState(textureName);
        unit->setTextureFiltering(Ogre::TFO_NONE);
        unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);

        Ogre::ManualObject* quad = engine().scene->createManualObject("textured-quad");
        quad->begin(kMaterial, Ogre::RenderOperation::OT_TRIANGLE_LIST);
        quad->position(-0.5f, 0.5f, 0);
        quad->textureCoord(0, 0);
        quad->position(-0.5f, -0.5f, 0);
        quad->textureCoord(0, 1);
        quad->position(0.5f, -0.5f, 0);
        quad->textureCoord(1, 1);
        quad->position(0.5f, 0.5f, 0);
        quad->textureCoord(1, 0);
        // Adds two triangles from the four corners above, which fits the triangle list begun
        // earlier. The corners run from top left down and round to top right.
        quad->quad(0, 1, 2, 3);
        quad->end();
        engine().scene->getRootSceneNode()->createChildSceneNode()->attachObject(quad);
    }

    // Converts a point on the quad's plane to a pixel, cutting off fractions, so tests can name
    // positions in world units whatever the window size.
    Ogre::ColourValue PixelAt(const vexatest::Frame& frame, float x, float y)
    {
        const Ogre::Vector2 pixel = engine().WorldToPixel(Ogre::Vector3(x, y, 0));
        return frame.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    }

    static constexpr const char* kMaterial = "textured-quad-material";
};

TEST_F(TexturedQuadTest, QuadShowsTheTexturesQuadrants)
{
    struct Case {
        const char* what;
        const char* name;
        // Each case makes its texture through a different library call, while the drawing and
        // checks stay the same.
        std::function<bool(const CString&)> create;
        float tolerance;
    } cases[] = {
        {"png, encoded form", "quad-png",
         [](const CString& name) {
             Bytes png = EncodePng(Quadrants(64, 64));
             return CCreateGLTFObj::CreateTexture(name, png.data(), static_cast<unsigned int>(png.size()), 0);
         },
         0.02f},
        {"jpeg, library mipmap chain", "quad-jpeg",
         [](const CString& name) {
             Bytes jpeg = QuadrantsJpeg300x200();
             return CCreateGLTFObj::CreateTextureEx(name, jpeg.data(), static_cast<unsigned int>(jpeg.size()));
         },
         0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextureName name(c.name);
        ASSERT_TRUE(c.create(name));
        DrawQuad(c.name);
        const vexatest::Frame frame = engine().Render();
        // The points at 0.25 are the centres of the quadrants, as far as possible from the colour
        // borders, so a rounding of one pixel does no harm.
        EXPECT_TRUE(vexatest::Near(PixelAt(frame, -0.25f, 0.25f), kTopLeft, c.tolerance)) << PixelAt(frame, -0.25f, 0.25f);
        EXPECT_TRUE(vexatest::Near(PixelAt(frame, 0.25f, 0.25f), kTopRight, c.tolerance)) << PixelAt(frame, 0.25f, 0.25f);
        EXPECT_TRUE(vexatest::Near(PixelAt(frame, -0.25f, -0.25f), kBottomLeft, c.tolerance));
        EXPECT_TRUE(vexatest::Near(PixelAt(frame, 0.25f, -0.25f), kBottomRight, c.tolerance));
        EXPECT_TRUE(vexatest::Near(PixelAt(frame, 0.75f, 0.75f), Ogre::ColourValue::Black, 0.01f)) << "outside the quad";
        // Each quadrant of the quad covers about a sixteenth of the view.
        const int quadrantPixels = vexatest::Engine::kWidth * vexatest::Engine::kHeight / 16;
        // Single points could match by chance, so the covered area is checked too; a tenth is
        // allowed for pixels along the edges.
        EXPECT_GT(frame.CountMatching(kTopLeft, c.tolerance), quadrantPixels * 9 / 10);
        EXPECT_GT(frame.CountMatching(kBottomRight, c.tolerance), quadrantPixels * 9 / 10);
        // The scene goes first, so that no quad still uses the material when it is removed. Both
        // names are used again in the next pass.
        engine().ClearScene();
        RemoveMaterial();
    }
}

} // namespace
