// A built scene moved to another moment shows what a scene built at that
// moment shows: the animated box's node moved through UpdateEntity, the
// rigged cylinder bent by joint matrices set anew, with nothing built again.
#include "StagedEngine.h"

#include "Repose.h"

#include <gtest/gtest.h>

namespace stagetest {
namespace {

// Each case takes three pictures on the shared engine: a scene built at `from`, the same objects
// after ReposeModels, and a second scene built at `to`. The last one is the yardstick for the
// other two. A scene is removed before the next is built, so pictures never mix objects of two
// scenes.
const std::string kRealFiles = std::string(VEXA_TEST_DATA_DIR) + "/realfiles";

struct ReposeCase {
    std::string file;
    double from;
    double to;
};

class Repose : public StagedEngineTest {};

TEST_F(Repose, APictureMovedToAMomentEqualsOneBuiltThere)
{
    const std::vector<ReposeCase> cases = {
        {kRealFiles + "/BoxAnimated/BoxAnimated.gltf", 0.0, 2.5},
        {kRealFiles + "/RiggedSimple/RiggedSimple.gltf", 0.0, 1.0},
        {kRealFiles + "/RiggedSimple/RiggedSimple.gltf", 1.0, 0.25},
    };
    int run = 0;
    for (const ReposeCase& c : cases) {
        // The running number keeps stems apart where a file comes twice, as case1moved and
        // case2moved.
        const std::string stem = "case" + std::to_string(run++);
        std::deque<viewer::SceneModel> fresh = Posed(c.file, stem + "fresh", c.to);
        std::deque<viewer::SceneModel> moved = Posed(c.file, stem + "moved", c.from);
        // One camera, fitted to the pose at `to`, serves all three pictures, so they differ by
        // pose alone.
        const prepare::ViewState view = FitTo(fresh);
        Build(moved, view);
        const std::vector<std::uint8_t> before = Engine().RenderRgb();
        viewer::ReposeModels(moved, c.to, view);
        const std::vector<std::uint8_t> after = Engine().RenderRgb();
        Remove(moved);
        Build(fresh, view);
        const std::vector<std::uint8_t> built = Engine().RenderRgb();
        Remove(fresh);
        // Without this a repose that did nothing could pass. Of 160 x 120 = 19200 pixels more than
        // 192 must differ here, and at most 19 below.
        EXPECT_GT(DifferingShare(before, built), 0.01) << c.file << ": the moments look alike";
        EXPECT_LT(DifferingShare(after, built), 0.001) << c.file << " from " << c.from << " to " << c.to;
    }
}

TEST_F(Repose, AModelWithoutAnimationsStaysPut)
{
    std::deque<viewer::SceneModel> still = Posed(kRealFiles + "/Box/Box.gltf", "still", std::nullopt);
    const prepare::ViewState view = FitTo(still);
    Build(still, view);
    const std::vector<std::uint8_t> before = Engine().RenderRgb();
    EXPECT_EQ(viewer::ReposeModels(still, 3.0, view), 0u);
    // Tolerance 0 counts even a channel step of 1, which the default of 8 would let through.
    EXPECT_EQ(DifferingShare(before, Engine().RenderRgb(), 0), 0.0);
    Remove(still);
}

} // namespace
} // namespace stagetest
