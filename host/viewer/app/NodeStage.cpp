#include "NodeStage.h"

#include "ExitCodes.h"
#include "prepare/RecordsFromModel.h"

#include <algorithm>

namespace viewer {

namespace {

constexpr double kOpaque = 1.0;
constexpr bool kNoHole = false;
constexpr int kOneInstance = 1;

} // namespace

PlacementSummary PlaceNodes(const std::vector<gltf::PlacedNode>& placed, const Names& names,
                            Notes& notes, MeshStage& meshes)
{
    PlacementSummary summary;
    unsigned int objectId = 1;
    size_t done = 0;
    for (const gltf::PlacedNode& p : placed) {
        notes.Progress("placing nodes", ++done, placed.size());
        const std::string layer = names.Layer(p.root);
        if (std::find(summary.layers.begin(), summary.layers.end(), layer) == summary.layers.end())
            summary.layers.push_back(layer);
        for (const std::string& meshId : p.node->meshes) {
            const std::string& meshName = meshes.Ensure(meshId);
            if (meshName.empty())
                continue;
            CString entityName;
            if (!CCreateGLTFObj::CreateEntity(AcGePoint3d(), CString(meshName), CString(layer), CString(p.uniqueName),
                                              prepare::ToAcGe(p.world), objectId++, kOpaque, kNoHole, entityName, kOneInstance))
                throw ViewerError(kExitEngine, "the library placed no entity for node \"" + p.node->id + "\"");
            ++summary.entities;
        }
    }
    return summary;
}

} // namespace viewer
