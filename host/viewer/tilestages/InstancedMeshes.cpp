/*
 * Builds a model once per placed node and lets the engine draw it at many placements, instead of
 * making an entity per instance. For each node, BuildInstancedModel computes the placements and
 * per-instance records, then builds each of its meshes between BeginMesh_Shader and EndMesh_Shader
 * and places one entity for it. InstancedBuilder fills the open mesh with sub-meshes, which carry
 * the node's records along with their vertices. Placements, batch ids and the entity's instance
 * count have to agree in number and order.
 */
#include "InstancedMeshes.h"

#include "stages/ExitCodes.h"
#include "gltf/Accessors.h"
#include "gltf/LoadError.h"
#include "gltf/SceneGraph.h"
#include "gltf/Transforms.h"
#include "prepare/InstancePlacement.h"
#include "prepare/RecordsFromModel.h"
#include "prepare/Triangles.h"
#include "tiles/ModelEdits.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

#include <algorithm>
#include <limits>

namespace tileview {

namespace {

using prepare::Bounds;

using Stream = gltf::AttributeStream;

// The node's own instances (EXT_mesh_gpu_instancing), or the node alone.
std::vector<gltf::Matrix> OwnInstances(const gltf::Node& node)
{
    // The single identity stands for a node without instances of its own, so the products and
    // counts below need no special case.
    return node.instances.empty() ? std::vector<gltf::Matrix>{gltf::kIdentity} : node.instances;
}

// Every tile instance's placement of the node, and of each of the node's
// own instances inside it: the tile's instances one after the other.
std::vector<gltf::Matrix> PlacedBy(const InstancePlacements& instances, const gltf::PlacedNode& placed)
{
    const std::vector<gltf::Matrix> own = OwnInstances(*placed.node);
    std::vector<gltf::Matrix> out;
    out.reserve(instances.transforms.size() * own.size());
    for (const gltf::Matrix& t : instances.transforms) {
        // The order of the product matters: a point goes through the node's own instance first,
        // then the node's place in the scene, then the tile instance.
        const gltf::Matrix m = gltf::Multiply(t, placed.world);
        for (const gltf::Matrix& k : own)
            out.push_back(gltf::Multiply(m, k));
    }
    return out;
}

// The tile instance's batch id for each placement of PlacedBy.
std::vector<std::uint32_t> BatchIdsBy(const InstancePlacements& instances, size_t ownCount)
{
    // With one own instance per node the ids already match the placements and are passed on as
    // they are, even when there are none.
    if (ownCount == 1)
        return instances.batchIds;
    std::vector<std::uint32_t> out;
    out.reserve(instances.transforms.size() * ownCount);
    // Repeats each id in the order of PlacedBy, tile instance outermost. Ids 7 and 4 with three
    // own instances give 7, 7, 7, 4, 4, 4; without ids the tile instance's index is used, giving
    // 0, 0, 0, 1, 1, 1.
    for (size_t i = 0; i < instances.transforms.size(); ++i)
        out.insert(out.end(), ownCount,
                   instances.batchIds.empty() ? static_cast<std::uint32_t>(i) : instances.batchIds[i]);
    return out;
}

// A placed node's instances, made once for all the primitives of its mesh:
// with millions of instances each copy of them is a gigabyte of records.
struct NodeInstances {
    // One matrix per drawn instance, kept beside the records because the bounds are computed from
    // it.
    std::vector<gltf::Matrix> placements;
    AttributeArrays perInstance;
};

// Both parts come from the same node and tile instances, which keeps record i and placement i
// about the same instance.
NodeInstances InstancesOfNode(const InstancePlacements& instances, const gltf::PlacedNode& placed)
{
    NodeInstances out;
    out.placements = PlacedBy(instances, placed);
    out.perInstance = prepare::InstanceStreams(out.placements, BatchIdsBy(instances, OwnInstances(*placed.node).size()));
    return out;
}

// Adds primitives to the mesh currently open in the library, so AddPrimitive may only be called
// between BeginMesh_Shader and EndMesh_Shader. It holds references only; model, notes and
// materials must outlive it.
class InstancedBuilder {
public:
    InstancedBuilder(const gltf::Model& model, viewer::Notes& notes, viewer::MaterialStage& materials)
        : m_model(model), m_notes(notes), m_materials(materials)
    {
    }

    // Sub-meshes added for one primitive shown by a node placed at `node`.
    size_t AddPrimitive(const gltf::Primitive& primitive, const gltf::PlacedNode& placed, const NodeInstances& node,
                        Bounds& bounds)
    {
        const bool triangles = primitive.mode == gltf::gl::TRIANGLES || primitive.mode == gltf::gl::TRIANGLE_STRIP ||
                               primitive.mode == gltf::gl::TRIANGLE_FAN;
        if (!triangles) {
            m_notes.Unsupported("instanced primitives other than triangles");
            return 0;
        }
        const viewer::BuiltMaterial& material = m_materials.Ensure(primitive.material, placed);
        if (!material.layout.dropped.empty())
            throw viewer::ViewerError(viewer::kExitInput, m_model.path + ": technique of material " +
                                                              gltf::Quote(primitive.material) +
                                                              " has too many attributes to add the instance streams");
        // Both pointers are used unchecked: the primitive must have a POSITION attribute whose
        // accessor is in the model.
        const gltf::Accessor& positionAccessor = *m_model.accessors.Find(*primitive.Attribute("POSITION"));
        const size_t vertexCount = positionAccessor.count;
        std::vector<std::uint32_t> indices;
        if (!primitive.indices.empty())
            indices = gltf::ReadIndices(m_model, *m_model.accessors.Find(primitive.indices));
        // Strips and fans become a plain triangle list here, so the splitting below has one form
        // to deal with. `indices` is empty for a primitive without an index accessor.
        const std::vector<std::uint32_t> list = prepare::TriangleList(primitive.mode, indices, vertexCount);
        if (list.empty())
            return 0;
        const Stream positions = gltf::ReadAttribute(m_model, primitive, "POSITION");
        // Normals and texture coordinates are read only when the material's layout has a slot for
        // them; a stream left out is recognised below by its zero components.
        const Stream normals = material.layout.Find(prepare::Stream::Normal) ? gltf::ReadAttribute(m_model, primitive, "NORMAL") : Stream();
        const Stream uvs = material.layout.Find(prepare::Stream::Uv0) ? gltf::ReadAttribute(m_model, primitive, "TEXCOORD_0") : Stream();
        std::vector<std::pair<Stream, int>> extras;
        // Instance semantics are left out because their values come from the node's per-instance
        // records, not from the primitive.
        for (const prepare::AttributeSlot* slot : material.layout.Extras())
            if (!prepare::IsInstanceSemantic(slot->semantic))
                extras.emplace_back(gltf::ReadAttribute(m_model, primitive, slot->semantic), slot->set);
        size_t added = 0;
        // Indices are handed over as 16-bit values, so a large primitive is split into several
        // sub-meshes. chunk.vertices holds positions in the primitive's streams, while
        // chunk.indices counts within the chunk, so the vertices must be appended in exactly that
        // order.
        for (const prepare::Chunk& chunk : prepare::SplitIntoChunks(list, vertexCount)) {
            Vec3fArray p(static_cast<int>(chunk.vertices.size())), n;
            Vec2fArray t;
            for (std::uint32_t v : chunk.vertices) {
                p.append(OSGVec3f(positions.At(v, 0), positions.At(v, 1), positions.At(v, 2)));
                if (normals.components)
                    n.append(OSGVec3f(normals.At(v, 0), normals.At(v, 1), normals.At(v, 2)));
                if (uvs.components)
                    t.append(OSGVec2f(uvs.At(v, 0), uvs.At(v, 1)));
            }
            IndexArray chunkIndices(static_cast<int>(chunk.indices.size()));
            for (std::uint16_t i : chunk.indices)
                chunkIndices.append(i);
            AttributeArrays perVertex;
            // Uses the same vertex list as the positions, so record k belongs to vertex k of the
            // chunk.
            for (const auto& [stream, set] : extras)
                perVertex.append(prepare::AttributeRecords(stream, chunk.vertices, set));
            // The matrix is the identity because the placements are already in the per-instance
            // records; a node transform here would be applied twice.
            if (!CCreateGLTFObj::CreateInstanceSubMesh_Shader(p, n, t, chunkIndices, perVertex, node.perInstance,
                                                              AcGeMatrix3d(),
                                                              CString(material.name)))
                throw viewer::ViewerError(viewer::kExitEngine, "the library refused an instanced sub-mesh of " + material.name);
            ++added;
        }
        std::array<double, 3> lo{}, hi{};
        // The box has to cover the primitive at each placement, not just where the file has it, so
        // it grows by the accessor's box under the node's placements.
        if (gltf::AccessorBounds(m_model, positionAccessor, lo, hi))
            prepare::GrowByInstances(bounds, lo, hi, node.placements);
        return added;
    }

private:
    const gltf::Model& m_model;
    viewer::Notes& m_notes;
    viewer::MaterialStage& m_materials;
};

} // namespace

// `objectId` is the caller's counter and moves on by one for each entity placed. A refusal by the
// library is thrown as a ViewerError, which leaves what was built before it in place.
BuiltCounts BuildInstancedModel(const gltf::Model& model, const viewer::Names& names, viewer::Notes& notes,
                                viewer::MaterialStage& materials, const gltf::ScenePose& pose,
                                const InstancePlacements& instances,
                                const gltf::Matrix& entityTransform, const std::string& layer, unsigned& objectId)
{
    BuiltCounts counts;
    if (instances.transforms.empty())
        return counts;
    InstancedBuilder builder(model, notes, materials);
    for (const gltf::PlacedNode& placed : pose.placed) {
        if (placed.node->meshes.empty())
            continue;
        // Made once per node and shared by its meshes, since the records depend on the node and
        // not on the mesh.
        const NodeInstances node = InstancesOfNode(instances, placed);
        for (const std::string& meshId : placed.node->meshes) {
            const gltf::Mesh& mesh = *model.meshes.Find(meshId);
            // Materials are asked for before the mesh is opened, so the Ensure in AddPrimitive
            // repeats a request already made.
            for (const gltf::Primitive& primitive : mesh.primitives)
                materials.Ensure(primitive.material, placed);
            // The node's name is part of the mesh name because the sub-meshes carry that node's
            // placements: one mesh under two nodes has to become two engine meshes.
            const std::string meshName = names.Mesh(meshId + "@" + placed.uniqueName);
            const double inf = std::numeric_limits<double>::infinity();
            // Starts inside out, so that the first box added sets both corners.
            Bounds bounds{{{inf, inf, inf}, {-inf, -inf, -inf}}};
            size_t added = 0;
            CCreateGLTFObj::BeginMesh_Shader(CString(meshName));
            for (const gltf::Primitive& primitive : mesh.primitives)
                added += builder.AddPrimitive(primitive, placed, node, bounds);
            // Without sub-meshes the corners may still be infinite, so a zero box is passed
            // instead. The mesh is closed even then, to match its BeginMesh_Shader, but gets no
            // entity.
            if (added == 0)
                bounds = {{{0, 0, 0}, {0, 0, 0}}};
            CCreateGLTFObj::EndMesh_Shader(AcGePoint3d(bounds[0][0], bounds[0][1], bounds[0][2]),
                                           AcGePoint3d(bounds[1][0], bounds[1][1], bounds[1][2]));
            if (added == 0)
                continue;
            counts.subMeshes += added;
            CString entityName;
            // The last argument is the number of instances and must equal node.placements.size():
            // 100 tile instances of a node with 3 of its own make 300. entityTransform applies to
            // the entity as a whole, on top of the placements.
            if (!CCreateGLTFObj::CreateEntity(AcGePoint3d(), CString(meshName), CString(layer),
                                              CString(names.Stem() + "/" + placed.uniqueName + "/" + meshId),
                                              prepare::ToAcGe(entityTransform), objectId++, 1.0, false, entityName,
                                              static_cast<int>(instances.transforms.size() *
                                                               OwnInstances(*placed.node).size())))
                throw viewer::ViewerError(viewer::kExitEngine, "the library placed no instanced entity for " + meshName);
            ++counts.entities;
        }
    }
    return counts;
}

} // namespace tileview
