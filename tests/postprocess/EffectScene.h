// What the effect tests look at: four coloured patches, one per quadrant,
// on a black background, and helpers to read and compare frames.
#pragma once

#include "Engine.h"

#include "VexaOgreAppGLTF/PostProcess.h"

#include <OgreManualObject.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace effecttest {

struct Patch {
    float x, y; // centre in world units
    Ogre::ColourValue colour;
};

// Distinct colours in distinct quadrants, so that a flipped or mirrored
// image shows.
inline const std::array<Patch, 4>& Patches()
{
    static const std::array<Patch, 4> patches = {{
        {-0.5f, 0.5f, Ogre::ColourValue(0.8f, 0.2f, 0.1f)},
        {0.5f, 0.5f, Ogre::ColourValue(0.1f, 0.7f, 0.3f)},
        {-0.5f, -0.5f, Ogre::ColourValue(0.2f, 0.3f, 0.9f)},
        {0.5f, -0.5f, Ogre::ColourValue(0.6f, 0.55f, 0.5f)},
    }};
    return patches;
}

inline void BuildPatchScene(vexatest::Engine& engine)
{
    constexpr float kHalf = 0.4f;
    Ogre::ManualObject* quads = engine.scene->createManualObject("effect-patches");
    quads->begin("BaseWhiteNoLighting", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    for (const Patch& patch : Patches()) {
        const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        for (const auto& corner : corners) {
            quads->position(patch.x + corner[0] * kHalf, patch.y + corner[1] * kHalf, 0);
            quads->colour(patch.colour);
        }
    }
    quads->end();
    engine.scene->getRootSceneNode()->attachObject(quads);
}

// The frame's colour at the centre of patch `index`.
inline Ogre::ColourValue PatchPixel(const vexatest::Frame& frame, const vexatest::Engine& engine, size_t index)
{
    const Patch& patch = Patches()[index];
    const Ogre::Vector2 at = engine.WorldToPixel(Ogre::Vector3(patch.x, patch.y, 0));
    return frame.At(int(at.x), int(at.y));
}

// The largest difference of any red, green or blue byte between two frames.
inline int LargestDifference(const vexatest::Frame& a, const vexatest::Frame& b)
{
    int largest = 0;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
        if (i % 4 != 3)
            largest = std::max(largest, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    return largest;
}

inline float Luminance(const Ogre::ColourValue& c)
{
    return 0.215f * c.r + 0.7154f * c.g + 0.0721f * c.b;
}

// One channel through colour levels, black and white points on 0..255.
inline float Level(float p, float inBlack, float gamma, float inWhite, float outBlack, float outWhite)
{
    float v = std::max(0.0f, 255.0f * p - inBlack);
    v = std::clamp(std::pow(v / (inWhite - inBlack), gamma), 0.0f, 1.0f);
    return (v * (outWhite - outBlack) + outBlack) / 255.0f;
}

inline Ogre::ColourValue Levels(const Ogre::ColourValue& c, float inBlack, float gamma, float inWhite, float outBlack,
                                float outWhite)
{
    return Ogre::ColourValue(Level(c.r, inBlack, gamma, inWhite, outBlack, outWhite),
                             Level(c.g, inBlack, gamma, inWhite, outBlack, outWhite),
                             Level(c.b, inBlack, gamma, inWhite, outBlack, outWhite));
}

inline void SwitchAllEffectsOff()
{
    POSTPROCESS::DestorySnow();
    POSTPROCESS::DestoryRain();
    POSTPROCESS::DestoryColorCorrect();
    POSTPROCESS::DestoryColorLevel();
}

// A patch scene on the handed-over context; every test ends with all effects off.
class EffectTest : public vexatest::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        BuildPatchScene(engine());
    }
    void TearDown() override
    {
        engine().HandOverContext();
        SwitchAllEffectsOff();
        EngineTest::TearDown();
    }
    vexatest::Frame PlainFrame() { return engine().Render(); }
};

// Two bytes: the scene texture and the window are 8 bits a channel.
constexpr float kRounding = 2.5f / 255.0f;

} // namespace effecttest
