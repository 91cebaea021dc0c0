/*
 * Creates an entity for each showable mesh of each scene node, then moves the nodes an animation
 * has displaced. The pose carries two lists matched by index: asFiled with the file's own
 * transforms and placed with those of the moment shown. Entities are created from the first and
 * corrected from the second.
 */
#include "NodeStage.h"

#include "ExitCodes.h"
#include "prepare/RecordsFromModel.h"

#include <algorithm>

namespace viewer {

namespace {

constexpr double kOpaque = 1.0;
constexpr bool kNoHole = false;
constexpr int kOneInstance = 1;

// Moves every object node whose animated world differs from the file's.
void MoveAnimated(const gltf::ScenePose& pose, const Names& names, PlacementSummary& summary)
{
    if (pose.animated.empty())
        return;
    for (size_t i = 0; i < pose.placed.size(); ++i) {
        const gltf::PlacedNode& now = pose.placed[i];
        // An exact comparison: a node whose world is unchanged already stands where it was
        // created, and one without meshes has no entity to move.
        if (now.node->meshes.empty() || now.world == pose.asFiled[i].world)
            continue;
        // Addresses the node by layer and unique name, the pair CreateEntity was given. A node
        // with three meshes is moved by one call and counted once.
        if (!CCreateGLTFObj::UpdateEntity(AcGePoint3d(), CString(names.Layer(now.root)), CString(now.uniqueName),
                                          prepare::ToAcGe(now.world)))
            throw ViewerError(kExitEngine, "the library did not move node \"" + now.node->id + "\"");
        ++summary.moved;
    }
}

} // namespace

PlacementSummary PlaceNodes(const gltf::ScenePose& pose, const Names& names, Notes& notes, MeshStage& meshes)
{
    PlacementSummary summary;
    unsigned int objectId = 1;
    size_t done = 0;
    for (size_t i = 0; i < pose.asFiled.size(); ++i) {
        const gltf::PlacedNode& p = pose.asFiled[i];
        notes.Progress("placing nodes", ++done, pose.asFiled.size());
        const std::string layer = names.Layer(p.root);
        // The search keeps each layer once, in the order first met. It runs before the meshes, so
        // a layer is listed even if its nodes show nothing.
        if (std::find(summary.layers.begin(), summary.layers.end(), layer) == summary.layers.end())
            summary.layers.push_back(layer);
        for (const std::string& meshId : p.node->meshes) {
            // Built for the moment shown: its values follow the animated scene.
            const std::string& meshName = meshes.Ensure(meshId, pose.placed[i]);
            if (meshName.empty())
                continue;
            CString entityName;
            // Position comes from the world matrix. The id advances per entity, not per node: two
            // meshes on the first node get 1 and 2.
            if (!CCreateGLTFObj::CreateEntity(AcGePoint3d(), CString(meshName), CString(layer), CString(p.uniqueName),
                                              prepare::ToAcGe(p.world), objectId++, kOpaque, kNoHole, entityName, kOneInstance))
                throw ViewerError(kExitEngine, "the library placed no entity for node \"" + p.node->id + "\"");
            ++summary.entities;
        }
    }
    // Last, since it needs the entities to exist.
    MoveAnimated(pose, names, summary);
    return summary;
}

} // namespace viewer
