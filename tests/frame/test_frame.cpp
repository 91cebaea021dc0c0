// The module frame as a host sees it: the listener on the host service, the
// render context it keeps, the release notification, the render-system name,
// and a first frame on the real engine.
#include "Engine.h"

#include "VexaMultiSys/VexaMultiSys.h"
#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

#include <OgreGpuProgramManager.h>
#include <OgreManualObject.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

namespace {

using vexatest::Engine;
using vexatest::EngineTest;

using FrameTest = EngineTest;

// Index 0 is enough because OneListenerIsRegistered checks that there is no second listener the
// other tests would overlook.
Vexa::OgreApp::IOgreAppService::IListener* TheListener()
{
    return VexaHostListener(0);
}

TEST_F(FrameTest, OneListenerIsRegistered)
{
    EXPECT_EQ(VexaHostListenerCount(), 1);
    ASSERT_NE(TheListener(), nullptr);
}

TEST_F(FrameTest, ContextIsEmptyUntilTheHostHandsItOverAndIsReplacedWhole)
{
    auto* listener = TheListener();
    ASSERT_NE(listener, nullptr);

    engine().ClearContext();
    // Reads the context as a plain run of eleven pointers, in the order the host hands them over.
    // The view stays good for the second loop below because a new context is written into the same
    // place.
    const void* const* values = reinterpret_cast<const void* const*>(listener->GetRenderContext());
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(values[i], nullptr) << "value " << i;
    EXPECT_STREQ(CCreateGLTFObj::GetCurRenderSystemName(), "");

    // Only the addresses matter; the integers are never read. Eleven different ones make a swapped
    // or skipped value visible.
    int markers[11];
    void* first[11];
    for (int i = 0; i < 11; ++i)
        first[i] = &markers[i];
    VexaHostSetRenderContext(first);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(values[i], &markers[i]) << "value " << i;

    // Puts the real engine back before markers goes out of scope. hostData1 and hostData10 turning
    // null shows that their markers do not survive the replacement.
    engine().HandOverContext();
    RenderContext* context = listener->GetRenderContext();
    EXPECT_EQ(context->root, engine().root);
    EXPECT_EQ(context->sceneManager, engine().scene);
    EXPECT_EQ(context->hostData1, nullptr);
    EXPECT_EQ(context->hostData10, nullptr);
    EXPECT_EQ(listener->GetRenderContext(), context) << "the context lives in the listener";
}

TEST_F(FrameTest, NotifyReleaseAnswersTrueAlsoWithNothingToRelease)
{
    auto* listener = TheListener();
    EXPECT_TRUE(listener->NotifyRelease());
    EXPECT_TRUE(listener->NotifyRelease());
}

TEST_F(FrameTest, TrivialListenerPositionsAnswerAsTheHostExpects)
{
    auto* listener = TheListener();
    EXPECT_TRUE(listener->HostQuery01());
    // Null takes the place of the host's objects here; the answer must be true all the same.
    EXPECT_TRUE(listener->HostQuery05(nullptr));
    EXPECT_TRUE(listener->HostQuery28(nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(listener->HostQuery31());
    EXPECT_TRUE(listener->HostQuery37(nullptr));
    listener->HostEvent16(nullptr, nullptr);
}

TEST_F(FrameTest, RenderSystemNameComesFromTheContextRoot)
{
    // Needs the engine's root in the context. With the context cleared, the same call gives an
    // empty string.
    const CString name = CCreateGLTFObj::GetCurRenderSystemName();
    EXPECT_STREQ(name, "OpenGL Rendering Subsystem");
    EXPECT_NE(name.Find("OpenGL"), -1);
}

TEST_F(FrameTest, ThreadFunctionsAndTheMicrocodeSwitchForwardToTheEngine)
{
    Ogre::GpuProgramManager& programs = Ogre::GpuProgramManager::getSingleton();
    // Switched on and then off, so at least one of the two calls has to change the setting,
    // whatever it was before.
    CCreateGLTFObj::SetSaveMicrocodesToCache(true);
    EXPECT_TRUE(programs.getSaveMicrocodesToCache());
    CCreateGLTFObj::SetSaveMicrocodesToCache(false);
    EXPECT_FALSE(programs.getSaveMicrocodesToCache());

    // Around worker threads the render system keeps drawing on this one.
    engine().SetBackground(Ogre::ColourValue(0, 1, 0));
    CCreateGLTFObj::preExtraThreadsStarted();
    CCreateGLTFObj::postExtraThreadsStarted();
    // The whole frame has to come out green, so a render system that stopped drawing on this
    // thread after the two calls would show up here.
    vexatest::Frame frame = engine().Render();
    EXPECT_EQ(frame.CountMatching(Ogre::ColourValue(0, 1, 0)), frame.width * frame.height);
}

TEST_F(FrameTest, FirstFrameShowsTheBackgroundAndATriangle)
{
    engine().SetBackground(Ogre::ColourValue(0, 0, 1));
    vexatest::Frame empty = engine().Render();
    EXPECT_EQ(empty.CountMatching(Ogre::ColourValue(0, 0, 1)), empty.width * empty.height);

    Ogre::ManualObject* triangle = engine().scene->createManualObject("frame-triangle");
    triangle->begin("BaseWhiteNoLighting", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    // The corners run counter-clockwise as seen from +z, the side the engine draws under its
    // default culling. Each colour call applies to the vertex that the position call before it
    // began.
    triangle->position(-0.5f, -0.5f, 0);
    triangle->colour(1, 0, 0);
    triangle->position(0.5f, -0.5f, 0);
    triangle->colour(1, 0, 0);
    triangle->position(0, 0.5f, 0);
    triangle->colour(1, 0, 0);
    triangle->end();
    engine().scene->getRootSceneNode()->attachObject(triangle);

    vexatest::Frame frame = engine().Render();
    // At y = -0.1 the triangle reaches from x = -0.3 to 0.3, so this point lies well inside it,
    // clear of the edges. Pixel (2, 2) is near a corner of the frame and must keep the background.
    const Ogre::Vector2 centre = engine().WorldToPixel(Ogre::Vector3(0, -0.1f, 0));
    EXPECT_TRUE(vexatest::Near(frame.At(int(centre.x), int(centre.y)), Ogre::ColourValue(1, 0, 0)));
    EXPECT_TRUE(vexatest::Near(frame.At(2, 2), Ogre::ColourValue(0, 0, 1)));
}

} // namespace
