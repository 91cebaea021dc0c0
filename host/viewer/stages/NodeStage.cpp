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
[[noreturn]] void Refused(const std::string& file, const gltf::PlacedNode& p, const char* what)
{
    if (!gltf::FitsSinglePrecision(p.world))
        throw ViewerError(kExitInput, file + ": node " + gltf::Quote(p.node->id) +
                                          " is placed by a transform beyond single precision, which the library "
                                          "cannot place");
    throw ViewerError(kExitEngine, std::string("the library ") + what + " node " + gltf::Quote(p.node->id));
}

// Moves every object node whose animated world differs from the file's.
void MoveAnimated(const std::string& file, const gltf::ScenePose& pose, const Names& names, PlacementSummary& summary)
{
    if (pose.animated.empty())
        return;
    for (size_t i = 0; i < pose.placed.size(); ++i) {
        const gltf::PlacedNode& now = pose.placed[i];
        if (now.node->meshes.empty() || now.world == pose.asFiled[i].world)
            continue;
        if (!CCreateGLTFObj::UpdateEntity(AcGePoint3d(), CString(names.Layer(now.root)), CString(now.uniqueName),
                                          prepare::ToAcGe(now.world)))
            Refused(file, now, "did not move");
        ++summary.moved;
    }
}

} // namespace

int InstanceCount(const gltf::Node& node)
{
    return node.instances.empty() ? 1 : static_cast<int>(node.instances.size());
}

PlacementSummary PlaceNodes(const std::string& file, const gltf::ScenePose& pose, const Names& names, Notes& notes, MeshStage& meshes)
{
    PlacementSummary summary;
    unsigned int objectId = 1;
    size_t done = 0;
    for (size_t i = 0; i < pose.asFiled.size(); ++i) {
        const gltf::PlacedNode& p = pose.asFiled[i];
        notes.Progress("placing nodes", ++done, pose.asFiled.size());
        const std::string layer = names.Layer(p.root);
        for (const std::string& meshId : p.node->meshes) {
            // Built for the moment shown: its values follow the animated scene.
            const std::string& meshName = meshes.Ensure(meshId, pose.placed[i]);
            if (meshName.empty())
                continue;
            CString entityName;
            if (!CCreateGLTFObj::CreateEntity(AcGePoint3d(), CString(meshName), CString(layer), CString(p.uniqueName),
                                              prepare::ToAcGe(p.world), objectId++,
                                              meshes.Translucent(meshId) ? kTranslucent : kOpaque, kNoHole, entityName,
                                              InstanceCount(*p.node)))
                Refused(file, p, "placed no entity for");
            ++summary.entities;
        }
    }
    MoveAnimated(file, pose, names, summary);
    return summary;
}

} // namespace viewer
