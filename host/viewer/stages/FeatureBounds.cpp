/*
 * Gathers a box for each feature of a posed tile and looks one up for a pick. FeatureBoxes gives
 * nothing without a pose, hands models drawn by instances to InstanceBoxes, and otherwise walks
 * the placed nodes so that GrowBoxes can sort vertices by batch id. FeatureBoxOf reads the boxes
 * stored on the model and computes none.
 */
#include "FeatureBounds.h"

#include "FeatureModel.h"

#include "gltf/Accessors.h"
#include "gltf/Framing.h"
#include "gltf/Transforms.h"
#include "tiles/ModelEdits.h"

namespace viewer {

namespace {

void GrowBoxes(const gltf::Model& model, const gltf::Primitive& primitive, const std::string& batchKey,
               const gltf::Matrix& to, std::vector<FeatureBox>& boxes)
{
    const gltf::AttributeStream positions = gltf::ReadAttribute(model, primitive, "POSITION");
    const gltf::AttributeStream ids = gltf::ReadAttribute(model, primitive, batchKey);
    const size_t vertices = ids.Present() ? ids.values.size() / ids.components : 0;
    for (std::uint32_t v = 0; v < vertices && positions.Present() && v * positions.components < positions.values.size();
         ++v) {
        // The negated test also rejects NaN. Up to 2^24 a float holds every whole number exactly;
        // the limit also bounds how far one id can grow the vector.
        const float id = ids.At(v, 0);
        if (!(id >= 0) || id > float(1 << 24))
            continue;
        // Rounds to the nearest id, so 6.9999 counts as 7.
        const size_t feature = size_t(id + 0.5f);
        if (feature >= boxes.size())
            boxes.resize(feature + 1);
        boxes[feature].Grow(gltf::TransformPoint(to, {positions.At(v, 0), positions.At(v, 1), positions.At(v, 2)}));
    }
}

// Each instance is a feature (or several share one by batch id): the box
// of the model's points as that instance places them.
std::vector<FeatureBox> InstanceBoxes(const SceneModel& m)
{
    std::vector<FeatureBox> boxes;
    const std::vector<gltf::Vector3> points = gltf::FramePoints(m.model, m.pose->placed, m.pose->worlds);
    for (size_t i = 0; i < m.instances.size(); ++i) {
        // Instances beyond the end of instanceFeatures use their own index as the feature.
        const size_t feature = i < m.instanceFeatures.size() ? m.instanceFeatures[i] : i;
        if (feature >= boxes.size())
            boxes.resize(feature + 1);
        // Applied right to left: the instance places the model's points, then base takes them into
        // the viewer's frame.
        const gltf::Matrix to = gltf::Multiply(m.base, m.instances[i]);
        for (const gltf::Vector3& point : points)
            boxes[feature].Grow(gltf::TransformPoint(to, point));
    }
    return boxes;
}

} // namespace

std::vector<FeatureBox> FeatureBoxes(const SceneModel& m)
{
    std::vector<FeatureBox> boxes;
    if (!m.pose)
        return boxes;
    if (!m.instances.empty())
        return InstanceBoxes(m);
    for (const gltf::PlacedNode& p : m.pose->placed) {
        if (!p.node->instances.empty())
            continue;
        const gltf::Matrix to = gltf::Multiply(m.base, p.world);
        for (const std::string& meshId : p.node->meshes)
            for (const gltf::Primitive& primitive : m.model.meshes.Find(meshId)->primitives)
                for (const auto& attribute : primitive.attributes)
                    if (tiles::IsBatchSemantic(attribute.first))
                        GrowBoxes(m.model, primitive, attribute.first, to, boxes);
    }
    return boxes;
}

FeatureBox FeatureBoxOf(const std::deque<SceneModel>& models, const PickHit& hit)
{
    // A negative feature means none was picked, so no model is searched and the box stays empty.
    const SceneModel* m = hit.feature >= 0 ? FeatureModelOf(models, hit) : nullptr;
    if (!m || size_t(hit.feature) >= m->featureBoxes.size())
        return {};
    return m->featureBoxes[size_t(hit.feature)];
}

} // namespace viewer
