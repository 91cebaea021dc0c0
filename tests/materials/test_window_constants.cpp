// The window constants the library supplies: "NDCWINDOW" takes normalised
// device coordinates to the fragment's window position, "WINDOWPROJ" places
// geometry given in window pixels.
#include "MaterialTestSupport.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreRoot.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <vector>

namespace {

using namespace mattest;
using vexatest::Near;
using GLTFUtils::UniformsData;

// Judges the matrices by the pixels they produce. Tests draw with a material whose program uses
// one window constant, then count colours over the whole target, so an error at an edge is noticed
// as well as one in the middle.
class WindowConstantTest : public vexatest::EngineTest {
protected:
    // The viewport belongs to the engine, which outlives the test, so a narrowed one would spoil
    // later tests. Resetting it here also covers a test that stopped at a fatal assertion.
    void TearDown() override
    {
        engine().viewport->setDimensions(0, 0, 1, 1);
        EngineTest::TearDown();
    }

    std::string NewMaterial() { return NewProgramMaterial("window"); }

    // A failed build is recorded without ending the test, so NdcCheckMaterial still returns its
    // name.
    static void Generate(const std::string& material, const char* source, AcArray<UniformsData> uniforms, bool vertex)
    {
        EXPECT_TRUE(CCreateGLTFObj::GenerateProgram(CString(material.c_str()), CString(source),
                                                    CString(Unique("window_program").c_str()), uniforms, vertex,
                                                    true));
    }

    // Green where the matrix maps the fragment's NDC position onto
    // gl_FragCoord, red elsewhere.
    std::string NdcCheckMaterial()
    {
        const std::string material = NewMaterial();
        // The clip position is passed on undivided. The fragment program divides by w itself to
        // get the normalised position at its own pixel.
        const char* vertex = R"(
precision highp float;
attribute vec3 VXvertex;
uniform mat4 u_mvp;
varying vec4 v_clip;
void main() { gl_Position = u_mvp * vec4(VXvertex, 1.0); v_clip = gl_Position; }
)";
        // Fragment positions lie on pixel centres, so an error of half a pixel gives a difference
        // of 0.5, fails the 0.25 limit and turns the fragment red. w must stay 1, since window and
        // NDC positions differ by scale and offset alone.
        const char* fragment = R"(
precision highp float;
uniform mat4 u_ndcToWindow;
varying vec4 v_clip;
void main()
{
    vec4 window = u_ndcToWindow * vec4(v_clip.xyz / v_clip.w, 1.0);
    vec3 d = abs(window.xyz - gl_FragCoord.xyz);
    bool same = d.x < 0.25 && d.y < 0.25 && d.z < 0.001 && abs(window.w - 1.0) < 0.0001;
    gl_FragColor = same ? vec4(0.0, 1.0, 0.0, 1.0) : vec4(1.0, 0.0, 0.0, 1.0);
}
)";
        Generate(material, vertex,
                 ArrayOf({Semantic("u_mvp", GLTFUtils::SEM_MODELVIEWPROJECTION, GLTFUtils::DT_FLOAT_MAT4)}), true);
        Generate(material, fragment,
                 ArrayOf({Semantic("u_ndcToWindow", GLTFUtils::SEM_NDCWINDOW, GLTFUtils::DT_FLOAT_MAT4)}), false);
        return material;
    }
};

TEST_F(WindowConstantTest, NdcToWindowMatchesTheFragmentPosition)
{
    // The quad fills the view and sits away from z = 0, so the depth part of the shader's
    // comparison is exercised too.
    QuadSpec wholeView;
    wholeView.halfWidth = wholeView.halfHeight = 1.0f;
    wholeView.z = 2.0f;
    AddQuad(NdcCheckMaterial(), wholeView);
    const vexatest::Frame frame = engine().Render();
    // Full coverage is part of the check: a pixel the quad missed would be neither green nor red
    // and would lower the count.
    EXPECT_EQ(frame.CountMatching(Ogre::ColourValue::Green), frame.width * frame.height);
}

TEST_F(WindowConstantTest, NdcToWindowFollowsAViewportOffTheOrigin)
{
    engine().Render(); // clears the whole window: the quarter below clears only itself
    // The upper-right quarter: left and bottom edges both at half the window.
    engine().viewport->setDimensions(0.5f, 0.0f, 0.5f, 0.5f);
    QuadSpec wholeView;
    wholeView.halfWidth = wholeView.halfHeight = 1.0f;
    AddQuad(NdcCheckMaterial(), wholeView);
    const vexatest::Frame frame = engine().Render();
    // Half the width times half the height.
    const int quarter = frame.width * frame.height / 4;
    EXPECT_EQ(frame.CountMatching(Ogre::ColourValue::Green), quarter);
    // Red means a wrong matrix, while missing pixels would show in the green count alone.
    EXPECT_EQ(frame.CountMatching(Ogre::ColourValue::Red), 0);
    // Rows count from the top, so this point is the centre of the upper-right quarter.
    EXPECT_TRUE(Near(frame.At(frame.width * 3 / 4, frame.height / 4), Ogre::ColourValue::Green));
}

TEST_F(WindowConstantTest, NdcToWindowHoldsOnRenderTexturesToo)
{
    // The GL render system draws render textures upside down and keeps the
    // viewport's top edge there; the constant must follow it.
    const int size = 64;
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        Unique("window_rtt"), "General", Ogre::TEX_TYPE_2D, size, size, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
    Ogre::RenderTexture* target = texture->getBuffer()->getRenderTarget();
    // Without automatic updates the texture is drawn by the explicit update() call below.
    target->setAutoUpdated(false);
    // After the z-order come left, top, width and height: columns 32 to 63 of the upper half, 32 x
    // 32 pixels.
    Ogre::Viewport* viewport = target->addViewport(engine().camera, 0, 0.5f, 0.0f, 0.5f, 0.5f);
    viewport->setBackgroundColour(Ogre::ColourValue::Black);
    viewport->setOverlaysEnabled(false);
    QuadSpec wholeView;
    wholeView.halfWidth = wholeView.halfHeight = 1.0f;
    AddQuad(NdcCheckMaterial(), wholeView);
    target->update();

    // Four bytes per pixel in the order red, green, blue, alpha, so i is red and i + 1 is green in
    // the loop below.
    std::vector<std::uint8_t> pixels(size * size * 4);
    Ogre::PixelBox box(size, size, 1, Ogre::PF_BYTE_RGBA, pixels.data());
    target->copyContentsToMemory(Ogre::Box(0, 0, size, size), box, Ogre::RenderTarget::FB_AUTO);
    int green = 0, red = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        green += pixels[i] < 32 && pixels[i + 1] > 224 ? 1 : 0;
        red += pixels[i] > 224 && pixels[i + 1] < 32 ? 1 : 0;
    }
    // The render target belongs to the texture, so its viewports have to go before the texture is
    // removed.
    target->removeAllViewports();
    Ogre::TextureManager::getSingleton().remove(texture);
    // 64 * 64 / 4 = 1024 pixels.
    EXPECT_EQ(green, size * size / 4);
    EXPECT_EQ(red, 0);
}

TEST_F(WindowConstantTest, WindowProjectionPlacesGeometryInPixels)
{
    const std::string material = NewMaterial();
    // The quad's x and y are taken as window pixels; depth is fixed at 0.5 and the camera plays no
    // part.
    const char* vertex = R"(
precision highp float;
attribute vec3 VXvertex;
uniform mat4 u_windowProjection;
void main() { gl_Position = u_windowProjection * vec4(VXvertex.xy, 0.5, 1.0); }
)";
    Generate(material, vertex,
             ArrayOf({Semantic("u_windowProjection", GLTFUtils::SEM_WINDOWPROJ, GLTFUtils::DT_FLOAT_MAT4)}), true);
    Generate(material, "precision highp float;\nvoid main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n",
             AcArray<UniformsData>(), false);
    // Pixels 32..96 across and 32..64 up from the bottom edge.
    QuadSpec pixels;
    pixels.centreX = 64.0f;
    pixels.centreY = 48.0f;
    pixels.halfWidth = 32.0f;
    pixels.halfHeight = 16.0f;
    // To the engine's culling the pixel coordinates are world units, which would place the quad
    // far outside the camera's view. An infinite box keeps it from being culled before the vertex
    // program runs.
    AddQuad(material, pixels)->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);

    const vexatest::Frame frame = engine().Render();
    const int rowOf = frame.height - 1; // rows count from the top
    EXPECT_EQ(frame.CountMatching(Ogre::ColourValue::Green), 64 * 32);
    // Column 32 and row 32 from the bottom are the first ones covered, 95 and 63 the last. The two
    // black probes at column 96 and row 64 lie just beyond, so a shift by one pixel is caught.
    EXPECT_TRUE(Near(frame.At(32, rowOf - 32), Ogre::ColourValue::Green));
    EXPECT_TRUE(Near(frame.At(95, rowOf - 63), Ogre::ColourValue::Green));
    EXPECT_TRUE(Near(frame.At(96, rowOf - 48), Ogre::ColourValue::Black));
    EXPECT_TRUE(Near(frame.At(64, rowOf - 64), Ogre::ColourValue::Black));
}

} // namespace
