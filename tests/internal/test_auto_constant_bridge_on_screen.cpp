// The bridged constants bound to a real program: what the engine then feeds
// the uniform decides where and how the geometry shows.
#include "Engine.h"

#include "VexaOgreAppGLTF/GLTFUtils.h"
#include "records/AutoConstantBridge.h"

#include <OgreHighLevelGpuProgram.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include <string>

namespace {

using vexatest::EngineTest;

// Draws one square with a GLSL material whose uniform u_value is fed by the engine constant that
// EngineAutoConstantFor returns for an exported number, so that the rendered pixels show which
// matrix arrived. MakeMaterial has to run before PlaceSquare, because the square refers to the
// material by name, and both before Render. Material and programs have fixed names shared by the
// tests, so TearDown takes them out of their managers again.
class BridgeOnScreenTest : public EngineTest {
protected:
    void TearDown() override
    {
        // Creating a resource under a name that is still registered throws, so without these
        // removals the next test would fail in MakeMaterial.
        Ogre::MaterialManager::getSingleton().remove(kMaterial, "General");
        Ogre::HighLevelGpuProgramManager::getSingleton().remove(kVertexProgram, "General");
        Ogre::HighLevelGpuProgramManager::getSingleton().remove(kFragmentProgram, "General");
        EngineTest::TearDown();
    }

    // A program whose uniform `u_value` of the given GLSL type is fed the
    // engine constant bridged from an exported number.
    void MakeMaterial(const std::string& vertexSource, int exportedNumber)
    {
        auto& programs = Ogre::HighLevelGpuProgramManager::getSingleton();
        Ogre::HighLevelGpuProgramPtr vertex =
            programs.createProgram(kVertexProgram, "General", "glsl", Ogre::GPT_VERTEX_PROGRAM);
        vertex->setSource(vertexSource);
        Ogre::HighLevelGpuProgramPtr fragment =
            programs.createProgram(kFragmentProgram, "General", "glsl", Ogre::GPT_FRAGMENT_PROGRAM);
        fragment->setSource("#version 120\nvarying vec3 v_colour;\n"
                            "void main() { gl_FragColor = vec4(v_colour, 1.0); }\n");

        // A newly created material already has one technique with one pass, so index 0 is valid
        // for both.
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(kMaterial, "General");
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        pass->setLightingEnabled(false);
        pass->setCullingMode(Ogre::CULL_NONE);
        pass->setVertexProgram(kVertexProgram);
        pass->setFragmentProgram(kFragmentProgram);
        // The result is an optional, tested before it is dereferenced below. ASSERT_TRUE leaves
        // the function with a plain return, so this helper has to return void.
        const auto constant = EngineAutoConstantFor(exportedNumber);
        ASSERT_TRUE(constant.has_value());
        // The parameters belong to the vertex program set on the pass, so setVertexProgram has to
        // come before this call.
        pass->getVertexProgramParameters()->setNamedAutoConstant("u_value", *constant);
        material->load();
    }

    // A square of half size 0.2 around the origin, facing +Z.
    Ogre::SceneNode* PlaceSquare(const Ogre::Vector3& at)
    {
        // The fixed object name allows one square per scene: a second createManualObject with the
        // same name throws.
        Ogre::ManualObject* square = engine().scene->createManualObject("bridge-square");
        square->begin(kMaterial, Ogre::RenderOperation::OT_TRIANGLE_LIST);
        // The corners run counter-clockwise as seen from +Z, so the winding agrees with the normal
        // given to each vertex.
        const float corners[4][2] = {{-0.2f, -0.2f}, {0.2f, -0.2f}, {0.2f, 0.2f}, {-0.2f, 0.2f}};
        for (const auto& c : corners) {
            square->position(c[0], c[1], 0);
            square->normal(0, 0, 1);
        }
        square->quad(0, 1, 2, 3);
        square->end();
        // The vertices stay around the local origin and `at` goes into the node alone. The square
        // appears at `at` only if the node's transform reaches the vertex program.
        Ogre::SceneNode* node = engine().scene->getRootSceneNode()->createChildSceneNode(at);
        node->attachObject(square);
        return node;
    }

    static constexpr const char* kMaterial = "BridgeOnScreen";
    static constexpr const char* kVertexProgram = "BridgeOnScreenVP";
    static constexpr const char* kFragmentProgram = "BridgeOnScreenFP";
};

TEST_F(BridgeOnScreenTest, ModelViewProjectionPlacesTheGeometry)
{
    // The semantic and the data type together choose the exported number, which MakeMaterial then
    // turns into the engine's constant.
    const int exported = GLTFUtils::SemanticEnumToAutoConstantType(GLTFUtils::SEM_MODELVIEWPROJECTION,
                                                                   GLTFUtils::DT_FLOAT_MAT4);
    // gl_Position depends on u_value alone, so a matrix without the model part would draw the
    // square around the origin instead of around (0.5, 0.5).
    MakeMaterial("#version 120\nattribute vec4 vertex;\nuniform mat4 u_value;\nvarying vec3 v_colour;\n"
                 "void main() { gl_Position = u_value * vertex; v_colour = vec3(1.0, 0.0, 0.0); }\n",
                 exported);
    PlaceSquare(Ogre::Vector3(0.5f, 0.5f, 0));

    const vexatest::Frame frame = engine().Render();
    const Ogre::Vector2 placed = engine().WorldToPixel(Ogre::Vector3(0.5f, 0.5f, 0));
    const Ogre::Vector2 origin = engine().WorldToPixel(Ogre::Vector3(0, 0, 0));
    // The square spans 0.3 to 0.7 on both axes: its centre must be red, while the origin lies
    // outside it and must stay black.
    EXPECT_TRUE(vexatest::Near(frame.At(int(placed.x), int(placed.y)), Ogre::ColourValue(1, 0, 0)));
    EXPECT_TRUE(vexatest::Near(frame.At(int(origin.x), int(origin.y)), Ogre::ColourValue(0, 0, 0)));
    // The whole square and nothing else: 0.4 of a 2-unit view on each side.
    const int expectedPixels = int(0.2f * vexatest::Engine::kWidth) * int(0.2f * vexatest::Engine::kHeight);
    // A frame of 200 by 100 pixels would give 40 * 20 = 800 expected pixels and a tolerance of 80,
    // which leaves room for how edge pixels are rasterised.
    EXPECT_NEAR(frame.CountMatching(Ogre::ColourValue(1, 0, 0)), expectedPixels, expectedPixels / 10);
}

TEST_F(BridgeOnScreenTest, ThreeByThreeInverseTransposeTurnsNormalsWithTheObject)
{
    const int exported = GLTFUtils::SemanticEnumToAutoConstantType(GLTFUtils::SEM_MODELVIEWINVERSETRANSPOSE,
                                                                   GLTFUtils::DT_FLOAT_MAT3);
    // Checking the number first tells a wrong choice for the 3x3 type apart from a wrong matrix in
    // the picture.
    ASSERT_EQ(exported, kAutoConstantNormalMatrix3x3);
    // The built-in matrix places the square, so u_value affects only the colour. abs() is needed
    // because the y component comes out negative and would be clamped to 0 as a colour; the normal
    // is not normalised, so its halved length stays visible.
    MakeMaterial("#version 120\nattribute vec4 vertex;\nattribute vec3 normal;\nuniform mat3 u_value;\n"
                 "varying vec3 v_colour;\n"
                 "void main() { gl_Position = gl_ModelViewProjectionMatrix * vertex;\n"
                 "  v_colour = abs(u_value * normal); }\n",
                 exported);
    // Stretched along its normal and pitched by 45 degrees: the inverse
    // transpose halves the normal where the plain model-view would double
    // it, then turns (0, 0, 0.5) to (0, -0.354, 0.354) in view space.
    Ogre::SceneNode* node = PlaceSquare(Ogre::Vector3(0, 0, 0));
    // The node keeps scale and rotation apart and applies the scale first, so the order of these
    // two calls does not matter. The square is flat at z = 0, so stretching z leaves its shape
    // alone.
    node->setScale(1, 1, 2);
    node->pitch(Ogre::Degree(45));

    const vexatest::Frame frame = engine().Render();
    // The origin lies on the pitch axis, so it stays inside the square at this angle.
    const Ogre::Vector2 centre = engine().WorldToPixel(Ogre::Vector3(0, 0, 0));
    const Ogre::ColourValue seen = frame.At(int(centre.x), int(centre.y));
    // 0.5 * cos 45 degrees is 0.354. The plain model-view would give 2 * 0.707 = 1.41, clamped to
    // 1, and a rotation without the scale 0.707; both are far outside the tolerance of 0.03.
    EXPECT_TRUE(vexatest::Near(seen, Ogre::ColourValue(0, 0.354f, 0.354f), 0.03f))
        << seen.r << " " << seen.g << " " << seen.b;
}

} // namespace
