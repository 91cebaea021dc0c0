// The test harness: one real OGRE root per test process with the GL render
// system on a hidden window, a scene manager, a camera and a viewport, handed
// to the library through the stand-in host exactly as a host would.
#pragma once

#include <OgreColourValue.h>
#include <OgreVector.h>

#include <gtest/gtest.h>

#include "HostSession.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vexatest {

// A frame read back from the window, top row first.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Ogre::ColourValue At(int x, int y) const;
    // Bytes 0..255 of one channel (0 red, 1 green, 2 blue, 3 alpha).
    int Channel(int x, int y, int channel) const;
    // How many pixels differ from the colour by more than the tolerance.
    int CountDiffering(const Ogre::ColourValue& colour, float tolerance = 0.05f) const;
    int CountMatching(const Ogre::ColourValue& colour, float tolerance = 0.05f) const;
    // How many pixels differ from the same pixel of another frame of the same
    // size by more than the tolerance in a channel.
    int CountDifferingFrom(const Frame& other, float tolerance = 0.05f) const;
    bool SavePng(const std::string& path) const;
};

bool Near(const Ogre::ColourValue& a, const Ogre::ColourValue& b, float tolerance = 0.05f);

// The session's objects are copied here while it runs.
class Engine : public vexahost::SessionObjects {
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 256;

    // The process-wide engine; started by the test environment.
    static Engine& Get();

    void Start();
    void Stop();

    // Hands root, scene manager and window to the library's listener.
    void HandOverContext();
    // Hands over a context of eleven nulls.
    void ClearContext();

    // Removes every scene node and movable object the tests made; keeps the
    // camera and its node.
    void ClearScene();
    // Orthographic camera on +Z looking down -Z; the view spans
    // [-halfExtent, halfExtent] in x and y. This is the default view.
    void UseOrthographicView(float halfExtent = 1.0f);
    void SetBackground(const Ogre::ColourValue& colour);

    Frame Render();
    // Pixel of a world position in the current view (top-left origin).
    Ogre::Vector2 WorldToPixel(const Ogre::Vector3& world) const;

private:
    std::unique_ptr<vexahost::HostSession> m_session;
};

// Base fixture: a clean scene and a handed-over context for every test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    Engine& engine() { return Engine::Get(); }
};

} // namespace vexatest
