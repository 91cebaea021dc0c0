/*
 * Finds the model a pick came from: a stem match returns at once, otherwise the first model on the
 * hit's layer serves.
 */
#include "FeatureModel.h"

namespace viewer {

const SceneModel* FeatureModelOf(const std::deque<SceneModel>& models, const PickHit& hit)
{
    const SceneModel* onLayer = nullptr;
    for (const SceneModel& m : models) {
        if (m.layer.empty() || m.layer != hit.layer)
            continue;
        // The slash keeps a stem "a1" from matching a node under "a10/".
        const std::string stem = m.names.Stem() + "/";
        if (hit.node.compare(0, stem.size(), stem) == 0)
            return &m;
        if (!onLayer)
            onLayer = &m;
    }
    return onLayer;
}

} // namespace viewer
