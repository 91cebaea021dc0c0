#include "NodeStage.h"

#include "ExitCodes.h"
#include "gltf/LoadError.h"
#include "gltf/SinglePrecision.h"
#include "prepare/RecordsFromModel.h"


namespace viewer {

namespace {

constexpr double kOpaque = 1.0;
// Below the library's opaque limit: the entity goes to its translucent queue.
constexpr double kTranslucent = 0.5;
constexpr bool kNoHole = false;

// The library refuses a placement whose transform lies beyond single
// precision: the model's numbers are at fault, not the engine.
[[noreturn]] void Refused(const std::string& file, const gltf::PlacedNode& p, const gltf::Matrix& placed,
                          const char* what)
{
    if (!gltf::FitsSinglePrecision(placed))
        throw ViewerError(kExitInput, file + ": node " + gltf::Quote(p.node->id) +
                                          " is placed by a transform beyond single precision, which the library "
                                          "cannot place");
    throw ViewerError(kExitEngine, std::string("the library ") + what + " node " + gltf::Quote(p.node->id));
}

std::string LayerOf(const gltf::PlacedNode& p, const Names& names, const NodePlacement& placement)
{
    return placement.layer.empty() ? names.Layer(p.root) : placement.layer;
}

// Object node names are unique in the whole scene manager, not only on
// their layer: the model's stem keeps apart the nodes of models that share
// a layer, and those of two models of one file opened side by side.
std::string EntityNameOf(const gltf::PlacedNode& p, const Names& names, const NodePlacement&)
{
    return names.Stem() + "/" + p.uniqueName;
}

} // namespace

size_t MoveNodes(const std::string& file, const std::vector<gltf::PlacedNode>& before, const gltf::ScenePose& now,
                 const Names& names, const NodePlacement& placement)
{
    size_t moved = 0;
    for (size_t i = 0; i < now.placed.size() && i < before.size(); ++i) {
        const gltf::PlacedNode& p = now.placed[i];
        if (p.node->meshes.empty() || p.world == before[i].world)
            continue;
        const gltf::Matrix placed = gltf::Multiply(placement.base, p.world);
        if (!CCreateGLTFObj::UpdateEntity(AcGePoint3d(), CString(LayerOf(p, names, placement)),
                                          CString(EntityNameOf(p, names, placement)), prepare::ToAcGe(placed)))
            Refused(file, p, placed, "did not move");
        ++moved;
    }
    return moved;
}

int InstanceCount(const gltf::Node& node)
{
    return node.instances.empty() ? 1 : static_cast<int>(node.instances.size());
}

PlacementSummary PlaceNodes(const std::string& file, const gltf::ScenePose& pose, const Names& names, Notes& notes, MeshStage& meshes)
{
    unsigned objectId = 1;
    return PlaceNodes(file, pose, names, notes, meshes, NodePlacement{}, objectId);
}

PlacementSummary PlaceNodes(const std::string& file, const gltf::ScenePose& pose, const Names& names, Notes& notes,
                            MeshStage& meshes, const NodePlacement& placement, unsigned& objectId)
{
    PlacementSummary summary;
    size_t done = 0;
    for (size_t i = 0; i < pose.asFiled.size(); ++i) {
        const gltf::PlacedNode& p = pose.asFiled[i];
        notes.Progress("placing nodes", ++done, pose.asFiled.size());
        const std::string layer = LayerOf(p, names, placement);
        for (const std::string& meshId : p.node->meshes) {
            // Built for the moment shown: its values follow the animated scene.
            const std::string& meshName = meshes.Ensure(meshId, pose.placed[i]);
            if (meshName.empty())
                continue;
            CString entityName;
            const gltf::Matrix placed = gltf::Multiply(placement.base, p.world);
            if (!CCreateGLTFObj::CreateEntity(AcGePoint3d(), CString(meshName), CString(layer),
                                              CString(EntityNameOf(p, names, placement)), prepare::ToAcGe(placed), objectId++,
                                              meshes.Translucent(meshId) ? kTranslucent : kOpaque, kNoHole, entityName,
                                              InstanceCount(*p.node)))
                Refused(file, p, placed, "placed no entity for");
            ++summary.entities;
        }
    }
    // Placed as filed, then moved as a host animating a drawing moves them.
    summary.moved = MoveNodes(file, pose.asFiled, pose, names, placement);
    return summary;
}

} // namespace viewer
