// Snow and rain, rendered on the real engine and read back from the window.
#include "EffectScene.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

using effecttest::EffectTest;
using vexatest::Frame;

// Renders the plain scene, switches on snow or rain and compares the new frame with the old one
// pixel by pixel. The create and has functions travel as test parameters, so each parameterised
// body runs once per effect. CountAgainstDimmed turns two frames into counts, and the tests put
// bounds on these, since flakes and streaks move with time. The plain frame has to be taken before
// create() runs, or the reference would contain the effect.
struct Weather {
    const char* name;
    std::function<bool()> create, has;
};

// How a frame relates to the plain scene dimmed by a factor: pixels equal to
// it, pixels clearly brighter (flakes, streaks), pixels darker.
struct MixCount {
    int dimmed = 0, brighter = 0, darker = 0;
};

// A pixel is dimmed when all three channels lie within 1.5 of plain times factor, brighter when
// even its smallest difference exceeds 25, and darker when one channel falls more than 1.5 below.
// With plain 204 in every channel and factor 0.5 the target is 102: 103 throughout counts as
// dimmed, 110 throughout as none of the three.
MixCount CountAgainstDimmed(const Frame& frame, const Frame& plain, float factor)
{
    constexpr float kRoundingBytes = 1.5f, kClearlyBytes = 25.0f;
    MixCount count;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            float lowest = 255.0f, largest = 0.0f;
            for (int c = 0; c < 3; ++c) {
                const float d = frame.Channel(x, y, c) - plain.Channel(x, y, c) * factor;
                lowest = std::min(lowest, d);
                largest = std::max(largest, std::fabs(d));
            }
            count.dimmed += largest <= kRoundingBytes;
            count.brighter += lowest > kClearlyBytes;
            count.darker += lowest < -kRoundingBytes;
        }
    return count;
}

class WeatherEffectTest : public EffectTest, public ::testing::WithParamInterface<Weather> {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        // On a black scene half and full brightness look alike, so the background needs colour in
        // every channel for the dimming to show.
        engine().SetBackground(Ogre::ColourValue(0.8f, 0.6f, 0.4f));
    }
    int Pixels() const { return vexatest::Engine::kWidth * vexatest::Engine::kHeight; }
};

TEST_P(WeatherEffectTest, MixesItsOwnColourHalfAndHalfWithTheScene)
{
    const Frame plain = PlainFrame();
    ASSERT_TRUE(GetParam().create());
    EXPECT_TRUE(GetParam().has());
    const MixCount count = CountAgainstDimmed(engine().Render(), plain, 0.5f);
    EXPECT_GT(count.dimmed, Pixels() / 2) << "away from flakes and streaks the scene shows at half";
    EXPECT_GT(count.brighter, 50) << "flakes or streaks";
    EXPECT_EQ(count.darker, 0) << "the effect only adds to the halved scene";
}

TEST_P(WeatherEffectTest, AnimatesWithTheRunningTime)
{
    ASSERT_TRUE(GetParam().create());
    const Frame earlier = engine().Render();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Frame later = engine().Render();
    int moved = 0;
    for (size_t i = 0; i < earlier.rgba.size(); i += 4)
        moved += std::abs(int(earlier.rgba[i]) - int(later.rgba[i])) > 25;
    EXPECT_GT(moved, 50);
}

INSTANTIATE_TEST_SUITE_P(Effects, WeatherEffectTest,
                         ::testing::Values(Weather{"Snow", POSTPROCESS::CreateSnow, POSTPROCESS::HasSnow},
                                           Weather{"Rain", POSTPROCESS::CreateRain, POSTPROCESS::HasRain}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each effect halves the image it receives, so 0.8 becomes 0.4 and then 0.2, which is the factor
// 0.25 used below.
TEST_F(EffectTest, SnowThenRainHalveTheSceneTwice)
{
    engine().SetBackground(Ogre::ColourValue(0.8f, 0.6f, 0.4f));
    const Frame plain = PlainFrame();
    ASSERT_TRUE(POSTPROCESS::CreateSnow());
    ASSERT_TRUE(POSTPROCESS::CreateRain());
    const MixCount count = CountAgainstDimmed(engine().Render(), plain, 0.25f);
    EXPECT_GT(count.dimmed, vexatest::Engine::kWidth * vexatest::Engine::kHeight / 3)
        << "rain mixes into the image that snow has mixed already";
}

} // namespace
