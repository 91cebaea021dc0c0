#include "FeatureBounds.h"

#include "FeatureModel.h"

#include "gltf/Accessors.h"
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
        const float id = ids.At(v, 0);
        if (!(id >= 0) || id > float(1 << 24))
            continue;
        const size_t feature = size_t(id + 0.5f);
        if (feature >= boxes.size())
            boxes.resize(feature + 1);
        boxes[feature].Grow(gltf::TransformPoint(to, {positions.At(v, 0), positions.At(v, 1), positions.At(v, 2)}));
    }
}

} // namespace

std::vector<FeatureBox> FeatureBoxes(const SceneModel& m)
{
    std::vector<FeatureBox> boxes;
    if (!m.pose || !m.instances.empty())
        return boxes;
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
    const SceneModel* m = hit.feature >= 0 ? FeatureModelOf(models, hit) : nullptr;
    if (!m || size_t(hit.feature) >= m->featureBoxes.size())
        return {};
    return m->featureBoxes[size_t(hit.feature)];
}

} // namespace viewer
