/*
 * Builds one sub-mesh from parallel arrays, deciding everything before it allocates.
 * AddSplitArraySubMesh checks the builder, the vertex count and the indices; PlanLayout then
 * settles which arrays are used and gives each a buffer source and, for attributes, a
 * texture-coordinate set. Declare and the fill functions work from that same SplitLayout, which
 * keeps declared elements and bound buffers in step. Normals, texture coordinates and per-vertex
 * attributes of the wrong length are dropped without failing the call, whereas unusable indices
 * refuse it.
 */
#include "shadermesh/SplitArraySubMesh.h"

#include "shadermesh/AttributeStream.h"
#include "shadermesh/SubMeshAssembly.h"

#include <OgreVertexIndexData.h>

#include <algorithm>
#include <cstdint>

namespace {

// Borrows the caller's records by pointer, so a plan must not outlive the AddSplitArraySubMesh
// call that made it.
struct StreamPlan {
    const VertexElementArray* records;
    unsigned short source;
    unsigned short set;
    std::size_t count;
    bool perInstance;
};

// The layout, decided before any buffer exists: which sources the
// components take and where each attribute stream goes.
struct SplitLayout {
    bool hasNormals = false;
    bool hasUvs = false;
    // Meaningful only when hasUvs is set: 1 without normals, 2 with them.
    unsigned short uvSource = 0;
    std::vector<StreamPlan> streams;
};

unsigned short ToSet(long set)
{
    return static_cast<unsigned short>(static_cast<std::uint16_t>(set));
}

// The first record speaks for its whole array, so the array must not be empty. The added one keeps
// index 0 off set 0, where the plain texture coordinates go: index 0 gives set 1, index 2 gives
// set 3.
long SetOfRecords(const VertexElementArray& records)
{
    return static_cast<long>(static_cast<std::uint16_t>(records.front().index)) + 1;
}

// Numbers the sources without gaps: positions 0, then normals, texture coordinates, per-vertex and
// per-instance streams, skipping what is absent. With normals, no texture coordinates, vertex
// attributes of index 0 and 2 and one instance array, the streams take sources 2, 3 and 4 and sets
// 1, 3 and 4.
SplitLayout PlanLayout(const SplitArrays& arrays, std::size_t vertexCount)
{
    SplitLayout layout;
    unsigned short source = 1;
    layout.hasNormals = static_cast<std::size_t>(arrays.normals.length()) == vertexCount;
    if (layout.hasNormals)
        source = 2;
    layout.hasUvs = arrays.uvs && static_cast<std::size_t>(arrays.uvs->length()) == vertexCount;
    if (layout.hasUvs)
        layout.uvSource = source++;

    // Per-instance sets sit above every per-vertex set the host asked for,
    // counted over all non-empty per-vertex arrays so that dropping one of
    // the wrong length does not move the per-instance sets.
    long highestVertexSet = 0;
    for (int i = 0; i < arrays.vertexAttributes.length(); ++i) {
        const VertexElementArray& records = arrays.vertexAttributes[i];
        if (records.empty())
            continue;
        highestVertexSet = std::max(highestVertexSet, SetOfRecords(records));
        // A stream that cannot hold one record per vertex is left out whole,
        // so that no declared element reads an unbound source.
        if (records.size() != vertexCount)
            continue;
        layout.streams.push_back({&records, source++, ToSet(SetOfRecords(records)), vertexCount, false});
    }
    if (arrays.instanceAttributes) {
        long k = 0;
        for (int i = 0; i < arrays.instanceAttributes->length(); ++i) {
            const VertexElementArray& records = (*arrays.instanceAttributes)[i];
            if (records.empty())
                continue;
            // Instance streams keep their own record count, as they advance per instance and need
            // not match the vertices. Since k counts only non-empty arrays, an empty one leaves no
            // gap in the sets.
            layout.streams.push_back({&records, source++, ToSet(highestVertexSet + k + 1), records.size(), true});
            ++k;
        }
    }
    return layout;
}

void Declare(const SplitLayout& layout, Ogre::VertexDeclaration& declaration)
{
    declaration.addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION, 0);
    if (layout.hasNormals)
        declaration.addElement(1, 0, Ogre::VET_FLOAT3, Ogre::VES_NORMAL, 0);
    if (layout.hasUvs)
        declaration.addElement(layout.uvSource, 0, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);
    for (const StreamPlan& stream : layout.streams)
        declaration.addElement(stream.source, 0, AttributeLayoutOf(*stream.records).declared,
                               Ogre::VES_TEXTURE_COORDINATES, stream.set);
}

// Straight copies when nothing is transformed: the floats go into the
// buffer as they are, with no round trip through doubles.
void WriteFloats3(const OSGVec3f* values, std::size_t count, float* out)
{
    for (std::size_t i = 0; i < count; ++i) {
        out[3 * i] = values[i].x;
        out[3 * i + 1] = values[i].y;
        out[3 * i + 2] = values[i].z;
    }
}

// Transforms in double precision and narrows to float only afterwards, so rounding happens once,
// on the final coordinate.
void WriteTransformed(const OSGVec3f* values, std::size_t count, const AcGeMatrix3d& transform, float* out)
{
    for (std::size_t i = 0; i < count; ++i) {
        AcGePoint3d point(values[i].x, values[i].y, values[i].z);
        point.transformBy(transform);
        out[3 * i] = static_cast<float>(point.x);
        out[3 * i + 1] = static_cast<float>(point.y);
        out[3 * i + 2] = static_cast<float>(point.z);
    }
}

void WritePositions(const Vec3fArray& positions, const AcGeMatrix3d* transform, Ogre::HardwareVertexBuffer& buffer)
{
    // Discarding the old contents is fine because every vertex is written before the unlock.
    auto* out = static_cast<float*>(buffer.lock(Ogre::HardwareBuffer::HBL_DISCARD));
    const std::size_t count = static_cast<std::size_t>(positions.length());
    if (transform)
        WriteTransformed(positions.asArrayPtr(), count, *transform, out);
    else
        WriteFloats3(positions.asArrayPtr(), count, out);
    buffer.unlock();
}

void WriteVec3(const Vec3fArray& values, Ogre::HardwareVertexBuffer& buffer)
{
    auto* out = static_cast<float*>(buffer.lock(Ogre::HardwareBuffer::HBL_DISCARD));
    WriteFloats3(values.asArrayPtr(), static_cast<std::size_t>(values.length()), out);
    buffer.unlock();
}

void WriteVec2(const Vec2fArray& values, Ogre::HardwareVertexBuffer& buffer)
{
    auto* out = static_cast<float*>(buffer.lock(Ogre::HardwareBuffer::HBL_DISCARD));
    const OSGVec2f* in = values.asArrayPtr();
    const std::size_t count = static_cast<std::size_t>(values.length());
    for (std::size_t i = 0; i < count; ++i) {
        out[2 * i] = in[i].x;
        out[2 * i + 1] = in[i].y;
    }
    buffer.unlock();
}

void FillComponentBuffers(const SplitArrays& arrays, const SplitLayout& layout, CShaderMeshBuilder& builder,
                          Ogre::VertexData& data)
{
    const std::size_t vertexCount = data.vertexCount;
    // The stride comes from the declaration, so Declare must already have run on this vertex data.
    builder.vertexBuffer = NewStaticVertexBuffer(data.vertexDeclaration->getVertexSize(0), vertexCount);
    WritePositions(arrays.positions, arrays.positionTransform, *builder.vertexBuffer);
    data.vertexBufferBinding->setBinding(0, builder.vertexBuffer);
    if (layout.hasNormals) {
        // Three 4-byte floats, matching the VET_FLOAT3 that Declare gives the normals; the texture
        // coordinates below take two, hence 8.
        builder.normalBuffer = NewStaticVertexBuffer(12, vertexCount);
        WriteVec3(arrays.normals, *builder.normalBuffer);
        data.vertexBufferBinding->setBinding(1, builder.normalBuffer);
    }
    if (layout.hasUvs) {
        builder.uvBuffer = NewStaticVertexBuffer(8, vertexCount);
        WriteVec2(*arrays.uvs, *builder.uvBuffer);
        data.vertexBufferBinding->setBinding(layout.uvSource, builder.uvBuffer);
    }
}

void FillStreams(const SplitLayout& layout, Ogre::VertexData& data)
{
    // The builder keeps no reference to these buffers, unlike the component buffers; the binding
    // holds them.
    for (const StreamPlan& stream : layout.streams)
        data.vertexBufferBinding->setBinding(stream.source,
                                             WriteAttributeStream(*stream.records, stream.count, stream.perInstance));
}

// Indices past the last whole primitive would leave the engine a part of one.
std::size_t WholePrimitiveIndexCount(const SplitArrays& arrays)
{
    // Integer division drops an odd last index: 7 indices keep 6.
    if (arrays.operation == Ogre::RenderOperation::OT_LINE_LIST)
        return static_cast<std::size_t>(arrays.indices->length() / 2) * 2;
    return WholeTriangleIndexCount(*arrays.indices);
}

} // namespace

bool AddSplitArraySubMesh(const SplitArrays& arrays, const CString& materialName)
{
    CShaderMeshBuilder* builder = CurrentBuilderWithMesh();
    if (!builder)
        return false;
    const std::size_t vertexCount = static_cast<std::size_t>(arrays.positions.length());
    if (vertexCount == 0)
        return false;
    const std::size_t indexCount = arrays.indices ? WholePrimitiveIndexCount(arrays) : 0;
    // Serves line lists too, since it tests only for a non-zero count and the index range. A line
    // list with a single index rounds down to 0 and is refused here.
    if (arrays.indices && !TrianglesWithinVertices(*arrays.indices, indexCount, vertexCount))
        return false;
    if (!arrays.indices && arrays.operation == Ogre::RenderOperation::OT_LINE_LIST && vertexCount < 2)
        return false;

    // Every refusal has to stay above this point: OpenSubMesh adds to the mesh at once, and
    // returning false after it would leave a half-built sub-mesh behind.
    const SplitLayout layout = PlanLayout(arrays, vertexCount);
    Ogre::SubMesh* subMesh = OpenSubMesh(*builder, vertexCount, materialName);
    subMesh->operationType = arrays.operation;
    Ogre::VertexData& data = *subMesh->vertexData;
    Declare(layout, *data.vertexDeclaration);
    FillComponentBuffers(arrays, layout, *builder, data);
    FillStreams(layout, data);
    if (arrays.indices)
        FillIndexBuffer(*builder, *subMesh, *arrays.indices, indexCount);
    builder->subMeshes.push_back(subMesh);
    return true;
}
