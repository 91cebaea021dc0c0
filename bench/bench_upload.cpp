// Item 1: uploading large sub-meshes. Each shader sub-mesh operation is held
// against a baseline that makes engine buffers of the same sizes and kinds
// and does the same conversions straight into them (lock, convert, unlock),
// without any of the library's logic. The immediate path is reported beside.
#include "BenchEngine.h"
#include "BenchReport.h"

#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include <benchmark/benchmark.h>

#include <OgreHardwareBufferManager.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using vexabench::BenchEngine;
using Clock = std::chrono::steady_clock;

// The largest size is written out again as 1000000 where the benchmarks are registered: it selects
// the longer run and the held target there, so a change here has to be carried through to those
// tests.
const std::vector<int> kVertexCounts = {1000, 10000, 100000, 1000000};
const int kInstanceRecords = 10000;
// The shader sub-meshes at 1M vertices may take at most this much longer
// than the same buffers filled directly.
const double kUploadTarget = 1.1;
// Every library path builds its mesh under this one name, so each timing function destroys its
// mesh before it returns and leaves the name free for the next iteration.
const CString kMeshName("BenchUploadMesh");
const CString kMaterial("BaseWhite");

// The host's arrays for one vertex count: three indices per vertex and two
// float3 attributes, as a glTF primitive with two extra attributes brings.
struct HostArrays {
    // Also the key by which ArraysOf tells whether the cached arrays fit the requested size.
    int vertexCount = 0;
    // The same positions, normals and uvs as the three split arrays below, one struct per vertex,
    // so that both input forms carry equal data.
    PositionDataArray records;
    Vec3fArray positions;
    Vec3fArray normals;
    Vec2fArray uvs;
    IndexArray indices;
    AttributeArrays attributes;
    AttributeArrays instanceAttributes;
    AcGeMatrix3d transform;
};

// The type is the integer value of an Ogre::VertexElementType and is cast unchecked; MakeArrays
// passes 2 (VET_FLOAT3) and 3 (VET_FLOAT4). Values are held as doubles, so uploading them as
// floats takes a conversion for each component.
GLTFUtils::VertexElementData Element(int type, double x, double y, double z, double w)
{
    GLTFUtils::VertexElementData element{};
    element.type = static_cast<Ogre::VertexElementType>(type);
    element.value.d[0] = x;
    element.value.d[1] = y;
    element.value.d[2] = z;
    element.value.d[3] = w;
    element.index = 0;
    return element;
}

// Needs n of at least 1, because the first record of each attribute is written unconditionally
// after the fill loop.
std::unique_ptr<HostArrays> MakeArrays(int n)
{
    auto arrays = std::make_unique<HostArrays>();
    arrays->vertexCount = n;
    arrays->records.setLogicalLength(n);
    arrays->positions.setLogicalLength(n);
    arrays->normals.setLogicalLength(n);
    arrays->uvs.setLogicalLength(n);
    for (int i = 0; i < n; ++i) {
        // Integer arithmetic lays the vertices out in rows of 1000: i = 12345 gives x = 345, y =
        // 12, z = 0. Up to 1000000 vertices z stays 0 and x and y stay below 1000, inside the
        // bounds TimeShaderSubMesh passes when it ends the mesh.
        const double x = i % 1000, y = i / 1000 % 1000, z = i / 1000000;
        arrays->records[i] = GLTFUtils::PositionData(AcGePoint3d(x, y, z), AcGeVector3d(0, 0, 1),
                                                     AcGePoint2d(x / 1000, y / 1000));
        arrays->positions[i] = OSGVec3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        arrays->normals[i] = OSGVec3f(0, 0, 1);
        arrays->uvs[i] = OSGVec2f(static_cast<float>(x / 1000), static_cast<float>(y / 1000));
    }
    // Triangles over neighbouring vertices, indices within the 16 bits.
    const int window = n < 65536 ? n : 65536;
    arrays->indices.setLogicalLength(3 * n);
    // Triangle t uses vertices t, t + 1 and t + 2, wrapped at the window: with n = 1000 the last
    // one is 999, 0, 1. Above 65536 vertices the later ones are uploaded but no index refers to
    // them.
    for (int t = 0; t < n; ++t)
        for (int corner = 0; corner < 3; ++corner)
            arrays->indices[3 * t + corner] = static_cast<unsigned short>((t + corner) % window);
    arrays->attributes.setLogicalLength(2);
    for (int a = 0; a < 2; ++a) {
        VertexElementArray attribute(static_cast<size_t>(n));
        // Record 4 of attribute 1 becomes (2, 1, -1, 0); the fourth component is not part of a
        // float3 and the baseline leaves it out.
        for (int i = 0; i < n; ++i)
            attribute[static_cast<size_t>(i)] = Element(2, i * 0.5, a, -i * 0.25, 0);
        attribute[0].index = a; // sets 1 and 2 in the split-array forms
        arrays->attributes[a] = std::move(attribute);
    }
    arrays->instanceAttributes.setLogicalLength(1);
    VertexElementArray offsets(kInstanceRecords);
    // Record 250 becomes (50, 2, 0, 1), a grid of 100 columns. The number of records does not grow
    // with the vertex count.
    for (int i = 0; i < kInstanceRecords; ++i)
        offsets[static_cast<size_t>(i)] = Element(3, i % 100, i / 100, 0, 1);
    arrays->instanceAttributes[0] = std::move(offsets);
    // On top of the identity this moves x by 10 and doubles y, so (1, 2, 0) becomes (11, 4, 0). A
    // transform other than the identity makes the conversion real work on both sides.
    arrays->transform.entry[0][3] = 10.0;
    arrays->transform.entry[1][1] = 2.0;
    return arrays;
}

// Keeps the arrays of one size only. The returned reference holds until a call with another n,
// which frees them.
const HostArrays& ArraysOf(int n)
{
    static std::unique_ptr<HostArrays> current;
    if (!current || current->vertexCount != n) {
        // The old arrays go before the new ones are made, so that two sizes are never in memory
        // together. If making them throws, the cache is empty and the next call starts afresh.
        current.reset();
        current = MakeArrays(n);
    }
    return *current;
}

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// --- The library's operations ----------------------------------------

// Times the sub-mesh operation alone; the mesh around it is begun before
// and finished and released after the measurement.
template <class AddSubMesh>
double TimeShaderSubMesh(AddSubMesh add)
{
    CCreateGLTFObj::BeginMesh_Shader(kMeshName);
    // The clock starts once the mesh is begun and is read after the GPU has finished, so work the
    // driver has merely queued still counts towards the sub-mesh.
    const Clock::time_point start = Clock::now();
    const bool added = add();
    BenchEngine::Get().FinishGpuWork();
    const double seconds = Seconds(start);
    // Ending and destroying come before the check of the result, so a refused sub-mesh does not
    // leave its mesh behind when the exception is thrown.
    CCreateGLTFObj::EndMesh_Shader(AcGePoint3d(0, 0, 0), AcGePoint3d(1000, 1000, 1));
    CCreateGLTFObj::DestoryMesh(kMeshName);
    if (!added)
        throw std::runtime_error("sub-mesh refused");
    return seconds;
}

double SubMeshShader(const HostArrays& a)
{
    return TimeShaderSubMesh([&a] {
        return CCreateGLTFObj::CreateSubMesh_Shader(a.records, a.indices, a.attributes, AcGePoint3d(), kMaterial);
    });
}

// The matrix passed is the identity, which is why BaselineSplit copies the positions without
// transforming them.
double SubMeshShaderEx(const HostArrays& a)
{
    return TimeShaderSubMesh([&a] {
        return CCreateGLTFObj::CreateSubMesh_ShaderEx(a.positions, a.normals, a.uvs, a.indices, a.attributes,
                                                      AcGePoint3d(), kMaterial, AcGeMatrix3d());
    });
}

// Passes the arrays' own transform and instance records; BaselineInstanced applies that transform
// to the positions and fills a buffer from the same records.
double InstanceSubMeshShader(const HostArrays& a)
{
    return TimeShaderSubMesh([&a] {
        return CCreateGLTFObj::CreateInstanceSubMesh_Shader(a.positions, a.normals, a.uvs, a.indices, a.attributes,
                                                            a.instanceAttributes, a.transform, kMaterial);
    });
}

// The immediate path as a whole: begin, one sub-mesh, end (which converts
// the collected section into the mesh).
double ImmediateMesh(const HostArrays& a)
{
    // Unlike TimeShaderSubMesh, the clock starts before the mesh is begun, since the conversion in
    // EndMesh belongs to the cost. Only destroying the mesh stays outside.
    const Clock::time_point start = Clock::now();
    CCreateGLTFObj::BeginMesh(kMeshName);
    const bool added = CCreateGLTFObj::CreateSubMesh(a.records, a.indices, AcGePoint3d(), kMaterial);
    CCreateGLTFObj::EndMesh();
    BenchEngine::Get().FinishGpuWork();
    const double seconds = Seconds(start);
    CCreateGLTFObj::DestoryMesh(kMeshName);
    if (!added)
        throw std::runtime_error("sub-mesh refused");
    return seconds;
}

// --- Baselines: the same buffers, filled directly --------------------

using VertexBuffer = Ogre::HardwareVertexBufferSharedPtr;
using IndexBuffer = Ogre::HardwareIndexBufferSharedPtr;

// The last argument asks for no shadow buffer, so there is no copy in system memory, and the
// write-only usage means the contents must not be read back.
VertexBuffer NewVertexBuffer(size_t vertexSize, size_t count)
{
    return Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        vertexSize, count, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
}

// Discarding gives up the old contents, so the caller has to write the whole buffer, then unlock
// it and stop using the pointer.
float* LockFloats(const VertexBuffer& buffer)
{
    return static_cast<float*>(buffer->lock(Ogre::HardwareBuffer::HBL_DISCARD));
}

// Unlike the vertex buffers, this one has a shadow buffer and is not write-only.
IndexBuffer IndicesDirect(const IndexArray& indices)
{
    const size_t count = static_cast<size_t>(indices.length());
    IndexBuffer buffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
        Ogre::HardwareIndexBuffer::IT_16BIT, count, Ogre::HardwareBuffer::HBU_STATIC, true);
    // A plain copy is enough because the source indices are already 16 bits wide; count * 2 is
    // their size in bytes, 6000000 for 1000000 vertices.
    std::memcpy(buffer->lock(Ogre::HardwareBuffer::HBL_DISCARD), indices.asArrayPtr(), count * 2);
    buffer->unlock();
    return buffer;
}

// Packs three floats, 12 bytes, per vertex. The count is not checked against the records, so there
// must be at least that many of them.
VertexBuffer Float3AttributeDirect(const VertexElementArray& records, size_t count)
{
    VertexBuffer buffer = NewVertexBuffer(12, count);
    float* out = LockFloats(buffer);
    for (size_t i = 0; i < count; ++i) {
        *out++ = static_cast<float>(records[i].value.d[0]);
        *out++ = static_cast<float>(records[i].value.d[1]);
        *out++ = static_cast<float>(records[i].value.d[2]);
    }
    buffer->unlock();
    return buffer;
}

VertexBuffer Float4AttributeDirect(const VertexElementArray& records)
{
    VertexBuffer buffer = NewVertexBuffer(16, records.size());
    // These two calls make the buffer advance by one record per instance instead of one per
    // vertex.
    buffer->setInstanceDataStepRate(1);
    buffer->setIsInstanceData(true);
    float* out = LockFloats(buffer);
    for (const GLTFUtils::VertexElementData& record : records)
        for (int c = 0; c < 4; ++c)
            *out++ = static_cast<float>(record.value.d[c]);
    buffer->unlock();
    return buffer;
}

// One vertex takes 32 bytes: three floats of position, three of normal and two of uv. The writes
// must keep that order and number, as the pointer simply runs on through the buffer.
VertexBuffer InterleavedDirect(const PositionDataArray& records)
{
    const size_t count = static_cast<size_t>(records.length());
    VertexBuffer buffer = NewVertexBuffer(32, count);
    float* out = LockFloats(buffer);
    for (const GLTFUtils::PositionData& v : records) {
        *out++ = static_cast<float>(v.position.x);
        *out++ = static_cast<float>(v.position.y);
        *out++ = static_cast<float>(v.position.z);
        *out++ = static_cast<float>(v.normal.x);
        *out++ = static_cast<float>(v.normal.y);
        *out++ = static_cast<float>(v.normal.z);
        *out++ = static_cast<float>(v.uv.x);
        *out++ = static_cast<float>(v.uv.y);
    }
    buffer->unlock();
    return buffer;
}

// A null transform means a plain copy, as used for normals and for positions that need no
// conversion.
VertexBuffer Vec3Direct(const Vec3fArray& values, const AcGeMatrix3d* transform)
{
    VertexBuffer buffer = NewVertexBuffer(12, static_cast<size_t>(values.length()));
    float* out = LockFloats(buffer);
    for (const OSGVec3f& v : values) {
        if (transform) {
            // Goes through a double-precision point, not a vector, so that the translation of the
            // matrix applies as well as its scale.
            AcGePoint3d point(v.x, v.y, v.z);
            point.transformBy(*transform);
            *out++ = static_cast<float>(point.x);
            *out++ = static_cast<float>(point.y);
            *out++ = static_cast<float>(point.z);
        } else {
            *out++ = v.x;
            *out++ = v.y;
            *out++ = v.z;
        }
    }
    buffer->unlock();
    return buffer;
}

VertexBuffer Vec2Direct(const Vec2fArray& values)
{
    VertexBuffer buffer = NewVertexBuffer(8, static_cast<size_t>(values.length()));
    float* out = LockFloats(buffer);
    for (const OSGVec2f& v : values) {
        *out++ = v.x;
        *out++ = v.y;
    }
    buffer->unlock();
    return buffer;
}

// Holds shared pointers, so each buffer lives at least as long as this struct.
struct Buffers {
    std::vector<VertexBuffer> vertex;
    IndexBuffer index;
};

// The buffers live until the measurement is over, as the mesh keeps the
// library's.
template <class Fill>
double TimeBaseline(Fill fill)
{
    Buffers buffers;
    const Clock::time_point start = Clock::now();
    fill(buffers);
    BenchEngine::Get().FinishGpuWork();
    // The elapsed time is computed before the local buffers are destroyed, so releasing them is
    // not measured.
    return Seconds(start);
}

// Four buffers: the interleaved vertices, two attributes and the indices. At 1000000 vertices that
// is 32 + 12 + 12 + 6 = 62 million bytes.
double BaselineRecords(const HostArrays& a)
{
    return TimeBaseline([&a](Buffers& b) {
        b.vertex.push_back(InterleavedDirect(a.records));
        for (int i = 0; i < a.attributes.length(); ++i)
            b.vertex.push_back(Float3AttributeDirect(a.attributes[i], static_cast<size_t>(a.vertexCount)));
        b.index = IndicesDirect(a.indices);
    });
}

// The same number of bytes as BaselineRecords, spread over six buffers because positions, normals
// and uvs each have their own.
double BaselineSplit(const HostArrays& a)
{
    return TimeBaseline([&a](Buffers& b) {
        b.vertex.push_back(Vec3Direct(a.positions, nullptr));
        b.vertex.push_back(Vec3Direct(a.normals, nullptr));
        b.vertex.push_back(Vec2Direct(a.uvs));
        for (int i = 0; i < a.attributes.length(); ++i)
            b.vertex.push_back(Float3AttributeDirect(a.attributes[i], static_cast<size_t>(a.vertexCount)));
        b.index = IndicesDirect(a.indices);
    });
}

double BaselineInstanced(const HostArrays& a)
{
    return TimeBaseline([&a](Buffers& b) {
        b.vertex.push_back(Vec3Direct(a.positions, &a.transform));
        b.vertex.push_back(Vec3Direct(a.normals, nullptr));
        b.vertex.push_back(Vec2Direct(a.uvs));
        for (int i = 0; i < a.attributes.length(); ++i)
            b.vertex.push_back(Float3AttributeDirect(a.attributes[i], static_cast<size_t>(a.vertexCount)));
        // Reads just the first instance set, the only one MakeArrays creates; a second set would
        // need a buffer of its own here to keep the comparison even.
        b.vertex.push_back(Float4AttributeDirect(a.instanceAttributes[0]));
        b.index = IndicesDirect(a.indices);
    });
}

// The immediate path's data without attributes.
double BaselineImmediate(const HostArrays& a)
{
    return TimeBaseline([&a](Buffers& b) {
        b.vertex.push_back(InterleavedDirect(a.records));
        b.index = IndicesDirect(a.indices);
    });
}

// Builds the name both for registering a benchmark and for referring to it in the comparisons, so
// the two cannot drift apart. An example is "Upload/CreateSubMesh_Shader/vertices:1000".
std::string Name(const char* path, int n)
{
    return std::string("Upload/") + path + "/vertices:" + std::to_string(n);
}

// The initialiser of this constant does the registering before main runs. It reads the constants
// above, which are initialised first because they are defined earlier in the same file, so it has
// to stay below them.
const bool registered = [] {
    using Path = double (*)(const HostArrays&);
    struct Pair {
        const char* name;
        Path subject;
        Path baseline;
        // Applies at 1000000 vertices only; the smaller sizes are reported without a target
        // whatever is set here.
        vexabench::Goal goal;
    };
    const std::vector<Pair> pairs = {
        {"CreateSubMesh_Shader", SubMeshShader, BaselineRecords, vexabench::Goal::AtMost},
        {"CreateSubMesh_ShaderEx", SubMeshShaderEx, BaselineSplit, vexabench::Goal::AtMost},
        {"CreateInstanceSubMesh_Shader", InstanceSubMeshShader, BaselineInstanced, vexabench::Goal::AtMost},
        {"BeginMesh_CreateSubMesh_EndMesh", ImmediateMesh, BaselineImmediate, vexabench::Goal::ReportOnly},
    };
    // Grouped by size, so that the host's arrays are made once per size.
    for (int n : kVertexCounts)
        for (const Pair& pair : pairs) {
            const std::string name = Name(pair.name, n);
            // The body runs later, from main, when the loop and the list of pairs are gone, so it
            // captures the pair and the size by value.
            benchmark::RegisterBenchmark(name.c_str(),
                                         [pair, n](benchmark::State& state) {
                                             // Fetched before the paired run begins, so that
                                             // making the arrays falls outside the measured times.
                                             const HostArrays& arrays = ArraysOf(n);
                                             vexabench::RunPaired(
                                                 state, [&] { return pair.subject(arrays); },
                                                 [&] { return pair.baseline(arrays); });
                                         })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                // The targeted size gets more iterations: its figures are
                // means, and one iteration that faults in the pages of its
                // new buffers moves a mean of five by a tenth.
                ->MinTime(n == 1000000 ? 2.0 : 0.5);
        }
    // The loops are nested the other way round from the registration, so the comparisons of one
    // path follow each other by size.
    for (const Pair& pair : pairs)
        for (int n : kVertexCounts) {
            // The immediate path at 1000000 vertices is neither a target nor part of the series:
            // it is reported only, without the "(series)" mark.
            const bool target = n == 1000000 && pair.goal == vexabench::Goal::AtMost;
            const bool series = n != 1000000;
            vexabench::Compare(vexabench::PairedComparison(
                "1",
                std::string(pair.name) + ", " + std::to_string(n) + " vertices, " + std::to_string(3 * n) +
                    " indices" + (series ? " (series)" : ""),
                Name(pair.name, n), pair.name, "same buffers filled directly",
                target ? vexabench::Goal::AtMost : vexabench::Goal::ReportOnly, kUploadTarget));
        }
    return true;
}();

} // namespace

// Benchmarks and comparisons are already registered when main starts, so it only has to hand over
// the command line.
int main(int argc, char** argv)
{
    return vexabench::RunBenchmarks(argc, argv, true);
}
