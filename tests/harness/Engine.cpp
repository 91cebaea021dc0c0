/*
 * Runs one engine for the whole test process and gives each test a known starting state. The
 * global environment starts the engine before the first test and stops it after the last, while
 * the fixture resets scene, view, background and context around every test. Render draws a frame
 * and copies its pixels into a Frame, whose counting methods compare them with a colour or with
 * another frame. Start must come before rendering or handing over a context, since those calls use
 * the session it creates.
 */
#include "Engine.h"

#include "VexaMultiSys/VexaMultiSys.h"

#include <OgreCamera.h>
#include <OgreImage.h>
#include <OgreMaterialManager.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace vexatest {

Ogre::ColourValue Frame::At(int x, int y) const
{
    // Rows are packed without padding, four bytes a pixel: at width 256, pixel (3, 2) starts at
    // byte (2 * 256 + 3) * 4 = 2060. The index is not checked, so x and y must lie inside the
    // frame.
    const size_t at = (static_cast<size_t>(y) * width + x) * 4;
    return Ogre::ColourValue(rgba[at] / 255.0f, rgba[at + 1] / 255.0f, rgba[at + 2] / 255.0f, rgba[at + 3] / 255.0f);
}

int Frame::Channel(int x, int y, int channel) const
{
    return rgba[(static_cast<size_t>(y) * width + x) * 4 + channel];
}

bool Near(const Ogre::ColourValue& a, const Ogre::ColourValue& b, float tolerance)
{
    // Alpha takes no part. A byte step is 1/255, so at the default tolerance of 0.05 a channel may
    // be 12 steps off (0.047) but not 13 (0.051).
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

int Frame::CountMatching(const Ogre::ColourValue& colour, float tolerance) const
{
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            count += Near(At(x, y), colour, tolerance) ? 1 : 0;
    return count;
}

int Frame::CountDiffering(const Ogre::ColourValue& colour, float tolerance) const
{
    return width * height - CountMatching(colour, tolerance);
}

int Frame::CountDifferingFrom(const Frame& other, float tolerance) const
{
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            count += Near(At(x, y), other.At(x, y), tolerance) ? 0 : 1;
    return count;
}

bool Frame::SavePng(const std::string& path) const
{
    try {
        Ogre::Image image;
        // The image borrows the frame's bytes instead of copying or freeing them, and the call
        // takes a non-const pointer, hence the cast.
        image.loadDynamicImage(const_cast<std::uint8_t*>(rgba.data()), width, height, 1, Ogre::PF_BYTE_RGBA);
        image.save(path);
        return true;
    } catch (const Ogre::Exception& e) {
        std::cerr << "could not save " << path << ": " << e.getDescription() << "\n";
        return false;
    }
}

Engine& Engine::Get()
{
    static Engine engine;
    return engine;
}

void Engine::Start()
{
    vexahost::SessionOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.windowTitle = "vexa-test";
    options.cameraName = "TestCamera";
    options.logFile = "ogre-test.log";
    const char* freeImage = std::getenv("VEXA_TEST_FREEIMAGE");
    // Only the first character counts: "1" turns it on; unset, empty or "0" leaves it off.
    options.freeImage = freeImage && *freeImage == '1';
    m_session = std::make_unique<vexahost::HostSession>(options);

    // Copies just the SessionObjects part of the session, so the next two lines already have their
    // viewport and camera.
    static_cast<vexahost::SessionObjects&>(*this) = *m_session;
    viewport->setBackgroundColour(Ogre::ColourValue::Black);
    UseOrthographicView();
}

void Engine::Stop()
{
    m_session.reset();
    // Replaces the copied objects with a default set, so none is kept from the session that just
    // ended.
    static_cast<vexahost::SessionObjects&>(*this) = vexahost::SessionObjects();
}

void Engine::HandOverContext()
{
    m_session->HandOverContext();
}

void Engine::ClearContext()
{
    m_session->ClearContext();
}

void Engine::ClearScene()
{
    if (m_session)
        m_session->ClearScene();
}

void Engine::UseOrthographicView(float halfExtent)
{
    camera->setProjectionType(Ogre::PT_ORTHOGRAPHIC);
    // The window takes full extents, so a half extent of 1 gives a view 2 units wide and high.
    camera->setOrthoWindow(2.0f * halfExtent, 2.0f * halfExtent);
    camera->setNearClipDistance(0.1f);
    camera->setFarClipDistance(100.0f);
    // With the clip distances above, the view reaches from z = 9.9 down to z = -90.
    cameraNode->setPosition(0, 0, 10);
    cameraNode->setOrientation(Ogre::Quaternion::IDENTITY);
}

void Engine::SetBackground(const Ogre::ColourValue& colour)
{
    viewport->setBackgroundColour(colour);
}

Frame Engine::Render()
{
    root->renderOneFrame();
    Frame frame;
    frame.width = static_cast<int>(m_session->Width());
    frame.height = static_cast<int>(m_session->Height());
    frame.rgba.resize(static_cast<size_t>(frame.width) * frame.height * 4);
    m_session->ReadPixels(Ogre::PF_BYTE_RGBA, frame.rgba.data());
    return frame;
}

Ogre::Vector2 Engine::WorldToPixel(const Ogre::Vector3& world) const
{
    const Ogre::Vector3 ndc = camera->getProjectionMatrix() * (camera->getViewMatrix() * world);
    // Maps -1..1 to pixels and flips y, because pixel rows count downwards: in the default view of
    // a 256 by 256 window the origin lands on (128, 128) and (1, 1, 0) on (256, 0).
    return Ogre::Vector2((ndc.x * 0.5f + 0.5f) * window->getWidth(), (0.5f - ndc.y * 0.5f) * window->getHeight());
}

void EngineTest::SetUp()
{
    // The engine is shared, so a view, background or cleared context left by an earlier test would
    // otherwise carry over into this one.
    Engine& e = Engine::Get();
    e.ClearScene();
    e.UseOrthographicView();
    e.SetBackground(Ogre::ColourValue::Black);
    e.HandOverContext();
}

void EngineTest::TearDown()
{
    Engine::Get().ClearScene();
}

namespace {

class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override { Engine::Get().Start(); }
    void TearDown() override { Engine::Get().Stop(); }
};

} // namespace

} // namespace vexatest

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new vexatest::EngineEnvironment());
    // The environment's SetUp and TearDown run inside this call, and googletest owns and deletes
    // the environment object.
    return RUN_ALL_TESTS();
}
