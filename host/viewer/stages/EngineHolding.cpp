#include "EngineHolding.h"

#include "prepare/AttributeLayout.h"

#include <algorithm>
#include <functional>
#include <vector>
#include <unordered_set>

namespace viewer {

namespace {

// Per object, beside its geometry (mallinfo2 around builds of 100,000 of
// each on this engine and driver, rounded up).
constexpr std::uint64_t kEntityBytes = 2048;   // entity, sub-entity, object node, names
constexpr std::uint64_t kLayerBytes = 768;     // a layer node of its own
constexpr std::uint64_t kMeshBytes = 6144;     // mesh, sub-mesh, vertex declaration, buffers' records
constexpr std::uint64_t kMaterialBytes = 10240; // material, pass, both programs' parameters
constexpr std::uint64_t kKeptModelBytes = 12288; // a parsed tile's model beyond its bytes
// A loaded tile's model and what it keeps beside the objects above while
// the tile stays loaded: the heap in use per loaded tile of the generated
// city flown by bench_city (mallinfo2, 1,804 tiles loaded: 383,941 bytes
// a tile) less what the figures above count for it (285,125 bytes), rounded
// up. The figure stands for the gap as a whole: what an unload frees was
// measured apart (347 KB a tile over 1,800 unloads), 303 KB of it the
// engine's objects and buffers, and of the scene's own 45 KB the batch
// table 26 KB, the model's shaders, programs and techniques 6 KB (the
// shader texts are let go once built since), the scene model's record
// 5 KB, accessors, views and buffers' records 4 KB.
constexpr std::uint64_t kLoadedModelBytes = 102400;
// What the process holds resident for a loaded tile beyond the figures
// above: the heap it takes while tiles come in faster than they go (the
// build's passing allocations, tiles read and not yet counted), the parts
// of pages around its blocks that the allocator cannot give back, and the
// driver's compiler at work on new programs. The city flight's peak
// resident size above the engine's own was 548.9 MiB with 1,341 tiles
// loaded and 512 MiB counted (28 KiB a tile more); fewer tiles take only
// part of it away (the tree and the driver's code stay), so the figure was
// raised until both forms of the flight stayed within with room for the
// spread between runs (56 KiB: 498.8 to 507.9 MiB in seven runs; 64 KiB:
// 496.6 to 502.4 MiB in six). It holds for this allocator (glibc) and
// driver (llvmpipe); another platform measures it anew.
constexpr std::uint64_t kUncountedResidentBytes = 65536;
// The engine's copy of the bytes uploaded (the GL buffer); the model's own
// were counted when they were read.
constexpr std::uint64_t kGeometryCopies = 1;

// The streams a primitive's vertices reach the engine in: position, normal,
// the first coordinates and an attribute on each further texture set.
constexpr size_t kStreamsPerVertex = 3 + size_t(prepare::kLastTextureSet);

// Each primitive hands its own vertices and indices to the engine, as
// floats and (cut into chunks of 16-bit indices) shorts: primitives that
// read one accessor are as many copies there, whatever the file's buffers
// hold. Of a primitive's attributes, no more than the engine's streams are
// copied (a thousand coordinate sets on one accessor are not a thousand
// copies there): the largest of them are counted.
std::uint64_t ReferencedGeometryBytes(const gltf::Model& model)
{
    constexpr std::uint64_t kBytesPerComponent = 4, kBytesPerIndex = 2;
    auto bytesOf = [&model](const std::string& id, std::uint64_t bytesEach) -> std::uint64_t {
        const gltf::Accessor* accessor = model.accessors.Find(id);
        return accessor ? std::uint64_t(accessor->count) * std::uint64_t(accessor->components) * bytesEach : 0;
    };
    std::uint64_t bytes = 0;
    std::vector<std::uint64_t> streams;
    for (const gltf::Mesh& mesh : model.meshes)
        for (const gltf::Primitive& primitive : mesh.primitives) {
            streams.clear();
            for (const auto& attribute : primitive.attributes)
                streams.push_back(bytesOf(attribute.second, kBytesPerComponent));
            const size_t counted = std::min(streams.size(), kStreamsPerVertex);
            std::partial_sort(streams.begin(), streams.begin() + long(counted), streams.end(),
                              std::greater<std::uint64_t>());
            for (size_t s = 0; s < counted; ++s)
                bytes += streams[s];
            if (!primitive.indices.empty())
                bytes += bytesOf(primitive.indices, kBytesPerIndex);
        }
    return bytes;
}

std::string Counted(std::uint64_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

std::uint64_t HeldBytes(const EngineObjects& objects)
{
    return objects.entities * kEntityBytes + objects.layers * kLayerBytes + objects.meshes * kMeshBytes +
           objects.materials * kMaterialBytes + objects.geometryBytes * kGeometryCopies +
           objects.keptModels * kKeptModelBytes +
           objects.loadedModels * (kLoadedModelBytes + kUncountedResidentBytes);
}

EngineObjects ObjectsOf(const gltf::Model& model)
{
    EngineObjects objects;
    for (const gltf::Node& node : model.nodes)
        objects.entities += node.meshes.size();
    objects.meshes = model.meshes.Size();
    objects.materials = std::max<std::uint64_t>(model.materials.Size(), 1); // or the default material
    for (const gltf::Buffer& buffer : model.buffers)
        objects.geometryBytes += buffer.data.size();
    objects.geometryBytes = std::max(objects.geometryBytes, ReferencedGeometryBytes(model));
    return objects;
}

EngineObjects ObjectsOf(const gltf::Model& model, const gltf::ScenePose& pose)
{
    EngineObjects objects = ObjectsOf(model);
    objects.entities = 0;
    std::unordered_set<std::string> roots;
    for (const gltf::PlacedNode& placed : pose.asFiled) {
        objects.entities += placed.node->meshes.size();
        roots.insert(placed.root);
    }
    objects.layers = roots.size();
    return objects;
}

void ChargeEngineObjects(gltf::ReadBudget& budget, const std::string& file, const EngineObjects& objects)
{
    budget.Take(HeldBytes(objects), file,
                "what the engine holds for " + Counted(objects.entities, "entity", "entities") + " on " +
                    Counted(objects.layers, "layer", "layers") + ", " + Counted(objects.meshes, "mesh", "meshes") +
                    " and " + Counted(objects.materials, "material", "materials"));
}

void ChargeUncharged(std::deque<SceneModel>& models, gltf::ReadBudget& budget)
{
    for (SceneModel& m : models) {
        if (m.charged)
            continue;
        ChargeEngineObjects(budget, m.model.path, ObjectsOf(m.model, *m.pose));
        m.charged = true;
    }
}

} // namespace viewer
