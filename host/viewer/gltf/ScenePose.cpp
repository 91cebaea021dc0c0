/*
 * Places the scene as filed, and a second time only when sampling yields animated locals;
 * otherwise the static placement is copied.
 */
#include "ScenePose.h"

namespace gltf {

ScenePose PoseScene(const Model& model, std::optional<double> seconds)
{
    ScenePose pose;
    pose.asFiled = PlaceScene(model);
    if (seconds)
        pose.animated = AnimatedLocals(model, *seconds);
    pose.placed = pose.animated.empty() ? pose.asFiled : PlaceScene(model, &pose.animated);
    pose.worlds = WorldsOf(model, pose.placed, &pose.animated);
    return pose;
}

} // namespace gltf
