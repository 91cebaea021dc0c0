/*
 * Moves models that are already built to another moment of their animations. Each model is posed
 * anew, its nodes are moved by comparing old placements with new, and then the stored followers
 * refresh the uniforms. AnimationsEnd gives the time at which the longest animation stops.
 */
#include "Repose.h"

#include "NodeStage.h"

#include "gltf/Animation.h"

#include <algorithm>

namespace viewer {

namespace {

size_t Repose(SceneModel& m, std::optional<double> moment, const prepare::ViewState& view)
{
    // Not posed yet, placed by its content kind or without animations: nothing moves and no
    // follower runs.
    if (!m.pose || !m.placedByNodes || m.model.animations.Empty())
        return 0;
    // Taken out before the assignment below overwrites it, as MoveNodes needs both states.
    const std::vector<gltf::PlacedNode> before = std::move(m.pose->placed);
    // In place: the followers hold the pose where it is.
    *m.pose = gltf::PoseScene(m.model, moment);
    const size_t moved = MoveNodes(m.model.path, before, *m.pose, m.names, NodePlacement{m.base, m.layer});
    for (const auto& follow : m.followView)
        follow(view);
    // After the view's: those attach their programs anew.
    for (const auto& follow : m.followPose)
        follow();
    return moved;
}

} // namespace

size_t ReposeModels(std::deque<SceneModel>& models, std::optional<double> moment, const prepare::ViewState& view)
{
    size_t moved = 0;
    for (SceneModel& m : models)
        moved += Repose(m, moment, view);
    return moved;
}

double AnimationsEnd(const std::deque<SceneModel>& models)
{
    double end = 0;
    for (const SceneModel& m : models) {
        end = std::max(end, m.model.morphWeightsEnd);
        for (const gltf::Animation& animation : m.model.animations)
            end = std::max(end, gltf::AnimationTimes(m.model, animation).end);
    }
    return end;
}

} // namespace viewer
