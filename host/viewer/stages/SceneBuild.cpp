/*
 * Takes posed models through materials, meshes and entities, and gathers the counts and findings
 * of the whole run. PoseModels must run first, since OutlineOf and BuildScene both read each
 * model's pose without checking for it. BuildModel lets a content kind step in before the
 * materials, in place of the node stage, and after the entities. The followers collected on the
 * way are what FollowView later calls when the camera moves.
 */
#include "SceneBuild.h"

#include "FeatureBounds.h"
#include "MaterialStage.h"
#include "MeshStage.h"
#include "NodeStage.h"

#include "gltf/Framing.h"

#include <algorithm>

namespace viewer {

namespace {

// Why a model put nothing on screen, in a few words.
std::string WhyNothingIsDrawn(const std::vector<gltf::PlacedNode>& placed, const MeshStage& meshes)
{
    // Ordered from the broadest cause to the narrowest, so the first that applies is the one told.
    if (placed.empty())
        return "the scene has no nodes";
    const bool anyMesh = std::any_of(placed.begin(), placed.end(),
                                     [](const gltf::PlacedNode& p) { return !p.node->meshes.empty(); });
    if (!anyMesh)
        return "no node of the scene shows a mesh";
    if (meshes.SubMeshCount() == 0)
        return "no mesh of the scene has a primitive that can be drawn";
    return "no entity was placed";
}

// The kind's first step precedes the material stage, which may sample the textures it makes. The
// followers are gathered into the model itself, so they outlast the local MaterialStage.
void BuildModel(SceneModel& m, const prepare::ViewState& view, const SceneBuildSettings& settings, Notes& notes,
                unsigned& objectId, SceneBuilt& built)
{
    if (m.kind)
        m.kind->BeforeMaterials(m, view, notes);
    const gltf::ScenePose& pose = *m.pose;
    // The uniforms the host computes see each node where the model is placed.
    const UniformContext context{pose, view, m.base, !m.instances.empty()};
    MaterialStage materials(m.model, m.names, notes, context, settings.images, settings.messages);
    materials.GiveOwnMaterials(settings.ownMaterialLayers);
    materials.FollowViewInto(&m.followView);
    materials.FollowPoseInto(&m.followPose);
    // A kind that returns true has placed its entities and added to the counts itself; the node
    // stage is then skipped and placedByNodes stays false, which keeps Repose from moving the
    // model.
    if (!m.kind || !m.kind->PlaceEntities(m, materials, notes, objectId, built.counts)) {
        MeshStage meshes(m.model, m.names, notes, materials);
        const PlacementSummary summary =
            PlaceNodes(m.model.path, pose, m.names, notes, meshes, NodePlacement{m.base, m.layer}, objectId);
        m.placedByNodes = true;
        built.counts.entities += summary.entities;
        built.counts.subMeshes += meshes.SubMeshCount();
        if (summary.entities == 0)
            built.whyNothingIsDrawn = WhyNothingIsDrawn(pose.placed, meshes);
    }
    built.alphaConstantFound = built.alphaConstantFound || materials.AnyHasUniform(settings.alphaConstant);
    if (m.kind)
        m.kind->AfterBuild(m);
    // Boxes are kept by batch id, so a model without a batch table has none to make.
    if (settings.featureBoxes && m.batchTable)
        m.featureBoxes = FeatureBoxes(m);
}

} // namespace

void PoseModels(std::deque<SceneModel>& models, std::optional<double> moment)
{
    for (SceneModel& m : models)
        m.pose = gltf::PoseScene(m.model, moment);
}

std::vector<gltf::Vector3> OutlineOf(const std::deque<SceneModel>& models)
{
    std::vector<gltf::Vector3> out;
    for (const SceneModel& m : models) {
        const std::vector<gltf::Vector3> points = gltf::FramePoints(m.model, m.pose->placed, m.pose->worlds);
        // A model without instances goes through the loop once with the identity, and so is
        // outlined at its base alone.
        const std::vector<gltf::Matrix> once{gltf::kIdentity};
        for (const gltf::Matrix& instance : m.instances.empty() ? once : m.instances) {
            const gltf::Matrix to = gltf::Multiply(m.base, instance);
            for (const gltf::Vector3& point : points)
                out.push_back(gltf::TransformPoint(to, point));
        }
    }
    return out;
}

SceneBuilt BuildScene(std::deque<SceneModel>& models, const prepare::ViewState& view,
                      const SceneBuildSettings& settings, Notes& notes)
{
    SceneBuilt built;
    // One counter runs through the models by reference, so numbering goes on from one model to the
    // next instead of starting again.
    unsigned objectId = 1;
    for (SceneModel& m : models)
        BuildModel(m, view, settings, notes, objectId, built);
    // The reason is kept only for a single model without entities; among several, one empty model
    // would otherwise speak for the whole scene.
    if (models.size() != 1 || built.counts.entities != 0)
        built.whyNothingIsDrawn.clear();
    return built;
}

void FollowView(std::deque<SceneModel>& models, const prepare::ViewState& view)
{
    for (SceneModel& m : models)
        for (const auto& follow : m.followView)
            follow(view);
}

} // namespace viewer
