/*
 * Turns glTF meshes into the library's meshes, one sub-mesh or more per primitive, and keeps the
 * result by mesh id and variant. Ensure has the materials made first, opens a mesh, lets
 * AddPrimitive add to it while the bounds grow, and closes it with those bounds. AddPrimitive
 * reads the streams the material's layout asks for and passes them on as points, lines or
 * triangles. Lines and triangles are split into chunks with their own vertex lists, so all data of
 * a chunk is gathered through the same list.
 */
#include "MeshStage.h"

#include "ExitCodes.h"

#include "gltf/Accessors.h"
#include "gltf/LoadError.h"
#include "gltf/SceneGraph.h"
#include "gltf/Skins.h"
#include "prepare/InstancePlacement.h"
#include "prepare/Lines.h"
#include "prepare/RecordsFromModel.h"
#include "prepare/Triangles.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace viewer {

namespace {

using gltf::gl::POINTS;

// One attribute's data as read from its accessor.
using Stream = gltf::AttributeStream;

// Vertex numbers of a sub-mesh into the primitive's streams.
using VertexList = std::vector<std::uint32_t>;

// The records are filled in place: their constructors and assignments live
// in the library, a call each per vertex.
Vec3fArray Vec3s(const Stream& s, const VertexList& vertices)
{
    Vec3fArray out(static_cast<int>(vertices.size()));
    // The length must be set before the raw pointer is written through, as writing there does not
    // make the array longer.
    out.setLogicalLength(static_cast<int>(vertices.size()));
    OSGVec3f* records = out.asArrayPtr();
    // Record i holds the vertex that the list names at i: with the list {7, 2}, record 0 is vertex
    // 7 and record 1 is vertex 2.
    for (size_t i = 0; i < vertices.size(); ++i) {
        records[i].x = s.At(vertices[i], 0);
        records[i].y = s.At(vertices[i], 1);
        records[i].z = s.At(vertices[i], 2);
    }
    return out;
}

// Gathers like Vec3s but takes the first two components only.
Vec2fArray Vec2s(const Stream& s, const VertexList& vertices)
{
    Vec2fArray out(static_cast<int>(vertices.size()));
    out.setLogicalLength(static_cast<int>(vertices.size()));
    OSGVec2f* records = out.asArrayPtr();
    for (size_t i = 0; i < vertices.size(); ++i) {
        records[i].x = s.At(vertices[i], 0);
        records[i].y = s.At(vertices[i], 1);
    }
    return out;
}

// The streams of one primitive that its material's technique reads.
struct PrimitiveStreams {
    Stream positions;
    // Stays empty when the technique does not read it or the primitive lacks it. Users ask
    // Present() before they gather from it, as they do for the texture coordinates.
    Stream normals;
    Stream uvs;
    // Each extra attribute with its texture set.
    std::vector<std::pair<Stream, int>> extras;

    // Gathers through the same vertex list as the positions, so record i of every array belongs to
    // the same vertex. The arrays keep the order of the extras.
    AttributeArrays AttributesOf(const VertexList& vertices) const
    {
        AttributeArrays arrays;
        for (const auto& [stream, set] : extras)
            arrays.append(prepare::AttributeRecords(stream, vertices, set));
        return arrays;
    }
};

// Needs the layout of the finished material. Positions are read in any case; the others only when
// the layout has a slot for them, which saves decoding data that no shader uses.
PrimitiveStreams ReadPrimitiveStreams(const gltf::Model& model, const gltf::Primitive& primitive,
                                      const prepare::AttributeLayout& layout)
{
    PrimitiveStreams streams;
    streams.positions = gltf::ReadAttribute(model, primitive, "POSITION");
    if (layout.Find(prepare::Stream::Normal))
        streams.normals = gltf::ReadAttribute(model, primitive, "NORMAL");
    if (layout.Find(prepare::Stream::Uv0))
        streams.uvs = gltf::ReadAttribute(model, primitive, "TEXCOORD_0");
    for (const prepare::AttributeSlot* slot : layout.Extras()) {
        Stream s = gltf::ReadAttribute(model, primitive, slot->semantic);
        // An extra that the primitive does not have is left out instead of being passed on as an
        // empty array.
        if (s.Present())
            streams.extras.emplace_back(std::move(s), slot->set);
    }
    return streams;
}

// Every listed vertex as a point, or every vertex when no list is given.
void AddPointCloud(const PrimitiveStreams& streams, const VertexList& indices, size_t vertexCount,
                   const BuiltMaterial& material)
{
    VertexList vertices = indices;
    // A primitive without indices shows its vertices in order, so a count of 3 gives the list 0,
    // 1, 2.
    if (vertices.empty()) {
        vertices.resize(vertexCount);
        for (size_t i = 0; i < vertices.size(); ++i)
            vertices[i] = static_cast<std::uint32_t>(i);
    }
    // An empty array is how the library is told that there are no normals.
    const Vec3fArray noNormals;
    if (!CCreateGLTFObj::CreatePointCloudSubMesh_Shader(
            Vec3s(streams.positions, vertices),
            streams.normals.Present() ? Vec3s(streams.normals, vertices) : noNormals, streams.AttributesOf(vertices),
            AcGeMatrix3d(), CString(material.name)))
        throw ViewerError(kExitEngine, "the library refused a point-cloud sub-mesh of " + material.name);
}

// The indices count into the chunk's own vertex list, not into the primitive's streams. That is
// what keeps them small: vertices 70000 to 70002 can be 0 to 2 within a chunk.
IndexArray ChunkIndices(const prepare::Chunk& chunk)
{
    IndexArray out(static_cast<int>(chunk.indices.size()));
    out.setLogicalLength(static_cast<int>(chunk.indices.size()));
    std::copy(chunk.indices.begin(), chunk.indices.end(), out.asArrayPtr());
    return out;
}

// One sub-mesh per chunk that 16-bit indices can address, hardware-instanced
// when `perInstance` holds the instances' streams; how many, or nullopt when
// the primitive has no whole triangle.
std::optional<size_t> AddTriangleChunks(const PrimitiveStreams& streams, int mode, const VertexList& indices,
                                        size_t vertexCount, const BuiltMaterial& material,
                                        const AttributeArrays& perInstance)
{
    // Brings strips, fans and primitives without indices to one form, so that everything after
    // this handles plain triangles only.
    const std::vector<std::uint32_t> list = prepare::TriangleList(mode, indices, vertexCount);
    if (list.empty())
        return std::nullopt;
    size_t added = 0;
    for (const prepare::Chunk& chunk : prepare::SplitIntoChunks(list, vertexCount)) {
        const IndexArray chunkIndices = ChunkIndices(chunk);
        const Vec3fArray positions = Vec3s(streams.positions, chunk.vertices);
        const Vec3fArray normals = streams.normals.Present() ? Vec3s(streams.normals, chunk.vertices) : Vec3fArray();
        const Vec2fArray uvs = streams.uvs.Present() ? Vec2s(streams.uvs, chunk.vertices) : Vec2fArray();
        // Instance streams select the instanced call. Both calls get the same chunk data and an
        // identity matrix, so the vertices stay in the mesh's own coordinates.
        const bool made =
            perInstance.length() > 0
                ? CCreateGLTFObj::CreateInstanceSubMesh_Shader(positions, normals, uvs, chunkIndices,
                                                               streams.AttributesOf(chunk.vertices), perInstance,
                                                               AcGeMatrix3d(), CString(material.name))
                : CCreateGLTFObj::CreateSubMesh_ShaderEx(positions, normals, uvs, chunkIndices,
                                                         streams.AttributesOf(chunk.vertices), AcGePoint3d(),
                                                         CString(material.name), AcGeMatrix3d());
        // Ends the build instead of leaving a mesh with a part missing.
        if (!made)
            throw ViewerError(kExitEngine, "the library refused a sub-mesh of " + material.name);
        ++added;
    }
    return added;
}

// Line lists as the triangles are: one sub-mesh per chunk of 16-bit reach;
// how many, or nullopt when the primitive has no whole line.
std::optional<size_t> AddLineChunks(const PrimitiveStreams& streams, int mode, const VertexList& indices,
                                    size_t vertexCount, const BuiltMaterial& material)
{
    const std::vector<std::uint32_t> list = prepare::LineList(mode, indices, vertexCount);
    if (list.empty())
        return std::nullopt;
    size_t added = 0;
    // The 2 is the number of vertices to a line, so that a chunk holds whole lines.
    for (const prepare::Chunk& chunk : prepare::SplitPrimitivesIntoChunks(list, 2, vertexCount)) {
        const Vec3fArray noNormals;
        if (!CCreateGLTFObj::CreateLineListSubMesh_Shader(
                Vec3s(streams.positions, chunk.vertices),
                streams.normals.Present() ? Vec3s(streams.normals, chunk.vertices) : noNormals, ChunkIndices(chunk),
                streams.AttributesOf(chunk.vertices), AcGeMatrix3d(), CString(material.name)))
            throw ViewerError(kExitEngine, "the library refused a line sub-mesh of " + material.name);
        ++added;
    }
    return added;
}

// Widens the box in place and never shrinks it: a range of 0 to 1 grown by -2 to 0.5 becomes -2 to
// 1. A single point is added by passing it as both lo and hi.
void Grow(std::array<double, 3>& min, std::array<double, 3>& max, const std::array<double, 3>& lo,
          const std::array<double, 3>& hi)
{
    for (size_t i = 0; i < 3; ++i) {
        min[i] = std::min(min[i], lo[i]);
        max[i] = std::max(max[i], hi[i]);
    }
}

} // namespace

// Returns the name of the engine's mesh, or an empty name when no primitive gave anything to draw;
// callers have to expect the latter. Either result is kept, so a mesh that draws nothing is not
// tried again for the same key.
const std::string& MeshStage::Ensure(const std::string& meshId, const gltf::PlacedNode& entity)
{
    const gltf::Mesh& mesh = *m_model.meshes.Find(meshId);
    // A mesh is kept apart as its most particular material is: per entity
    // before per layer before shared.
    // Instances' streams belong to their node.
    std::string variant = entity.node->instances.empty() ? "" : entity.uniqueName;
    for (const gltf::Primitive& primitive : mesh.primitives) {
        if (!variant.empty())
            break;
        if (m_materials.NeedsEntity(primitive.material)) {
            variant = entity.uniqueName;
            break;
        }
        if (variant.empty())
            variant = m_materials.VariantOf(primitive.material, entity);
    }
    // Formed as the material stage forms its keys, with a line break between id and variant.
    const std::string key = variant.empty() ? meshId : meshId + '\n' + variant;
    const auto known = m_built.find(key);
    if (known != m_built.end())
        return known->second;
    // Materials first: a sub-mesh names its material, which must exist by then.
    for (const gltf::Primitive& primitive : mesh.primitives)
        m_materials.Ensure(primitive.material, entity);

    const std::string name = m_names.Mesh(meshId) + (variant.empty() ? "" : "@" + variant);
    const double inf = std::numeric_limits<double>::infinity();
    // Turned inside out, so that the first box grown into it replaces both ends whatever its
    // values are.
    std::array<double, 3> min{inf, inf, inf}, max{-inf, -inf, -inf};
    bool any = false;
    // Sub-meshes go to the mesh that is open, so all of them must be added between this call and
    // EndMesh_Shader.
    CCreateGLTFObj::BeginMesh_Shader(CString(name));
    for (const gltf::Primitive& primitive : mesh.primitives)
        any = AddPrimitive(primitive, entity, min, max) || any;
    // The bounds are still infinite here, and the mesh is closed even without content, so it gets
    // a box of zero size.
    if (!any)
        min = max = {0, 0, 0};
    CCreateGLTFObj::EndMesh_Shader(AcGePoint3d(min[0], min[1], min[2]), AcGePoint3d(max[0], max[1], max[2]));
    return m_built.emplace(key, any ? name : std::string()).first->second;
}

// One translucent material is enough for the whole mesh. A primitive whose material is not found,
// as with the empty id of the default material, counts as opaque.
bool MeshStage::Translucent(const std::string& meshId) const
{
    for (const gltf::Primitive& primitive : m_model.meshes.Find(meshId)->primitives) {
        const gltf::Material* material = m_model.materials.Find(primitive.material);
        if (material && material->translucent)
            return true;
    }
    return false;
}

// Adds one primitive to the open mesh and grows the bounds by what it covers. False means nothing
// was added; the bounds are then untouched, since they grow only after the sub-meshes are made.
bool MeshStage::AddPrimitive(const gltf::Primitive& primitive, const gltf::PlacedNode& entity,
                             std::array<double, 3>& min, std::array<double, 3>& max)
{
    const bool points = primitive.mode == POINTS;
    const bool lines = primitive.mode == gltf::gl::LINES || primitive.mode == gltf::gl::LINE_LOOP ||
                       primitive.mode == gltf::gl::LINE_STRIP;
    const bool triangles = primitive.mode == gltf::gl::TRIANGLES || primitive.mode == gltf::gl::TRIANGLE_STRIP ||
                           primitive.mode == gltf::gl::TRIANGLE_FAN;
    // Noted and passed over, so the mesh's other primitives are still drawn.
    if (!points && !lines && !triangles) {
        m_notes.Unsupported("primitive mode " + std::to_string(primitive.mode));
        return false;
    }
    // Already made by Ensure for this same entity, so this only looks it up.
    const BuiltMaterial& material = m_materials.Ensure(primitive.material, entity);
    const gltf::Accessor& positionAccessor = *m_model.accessors.Find(*primitive.Attribute("POSITION"));
    if (positionAccessor.count == 0)
        return false;
    const PrimitiveStreams streams = ReadPrimitiveStreams(m_model, primitive, material.layout);
    // Left empty for a primitive without indices, which the steps below take together with the
    // vertex count.
    std::vector<std::uint32_t> indices;
    if (!primitive.indices.empty())
        indices = gltf::ReadIndices(m_model, *m_model.accessors.Find(primitive.indices));

    const std::vector<gltf::Matrix>& instances = entity.node->instances;
    // Only the triangle path takes per-instance streams, so instanced points and lines are
    // reported and left out.
    if (!instances.empty() && !triangles) {
        m_notes.Unsupported("instanced primitives other than triangles");
        return false;
    }
    // The instance streams need attribute places of their own. When the technique's attributes
    // have already overflowed there is no room for them, and the load stops with an input error.
    if (!instances.empty() && !material.layout.dropped.empty())
        throw ViewerError(kExitInput, m_model.path + ": technique of material " + gltf::Quote(primitive.material) +
                                          " has too many attributes to add the instance streams");
    // Only the texture coordinates are lost: the calls for points and lines have no argument for
    // them, and the primitive is drawn without.
    if (streams.uvs.Present() && (points || lines))
        m_notes.Unsupported("texture coordinates on points and lines");
    if (points) {
        AddPointCloud(streams, indices, positionAccessor.count, material);
        ++m_subMeshes;
    } else {
        // For a node without instances the last argument is an empty array, which
        // AddTriangleChunks takes as the sign to make ordinary sub-meshes.
        const std::optional<size_t> added =
            lines ? AddLineChunks(streams, primitive.mode, indices, positionAccessor.count, material)
                  : AddTriangleChunks(streams, primitive.mode, indices, positionAccessor.count, material,
                                      instances.empty() ? AttributeArrays()
                                                        : prepare::InstanceStreams(instances, {}));
        if (!added)
            return false;
        // A large primitive counts once per chunk, so this can exceed the number of primitives.
        m_subMeshes += *added;
    }
    std::array<double, 3> lo{}, hi{};
    if (gltf::AccessorBounds(m_model, positionAccessor, lo, hi)) {
        // Without instances the accessor's box is the drawn one. With them the box is grown for
        // the instances' matrices, or copies away from the origin would be culled while in view.
        if (instances.empty()) {
            Grow(min, max, lo, hi);
        } else {
            // Starts from the bounds so far and is copied back afterwards, so the earlier
            // primitives stay included.
            prepare::Bounds placed{min, max};
            prepare::GrowByInstances(placed, lo, hi, instances);
            min = placed[0], max = placed[1];
        }
    }
    // The engine culls by these bounds: a skinned mesh is drawn where its
    // joints take it.
    if (!entity.node->skin.empty() && primitive.Attribute("JOINT") && primitive.Attribute("WEIGHT")) {
        // Taken from the pose as it is when the mesh is built. The box of the unskinned positions,
        // added above, stays in as well.
        const std::vector<gltf::Matrix> joints =
            gltf::JointMatrices(m_model, *entity.node, entity.world, m_materials.Context().pose.worlds);
        for (const gltf::Vector3& p : gltf::SkinnedPositions(m_model, primitive, joints))
            Grow(min, max, p, p);
    }
    return true;
}

} // namespace viewer
