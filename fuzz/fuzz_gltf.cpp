// The viewer's loader on arbitrary bytes (ModelBytes.h: a .gltf JSON
// document or a binary container, read as the viewer reads its input), and
// a model that passed the checks then used the way the viewer's builder and
// its preparation use it. A model that loads must be safe to read; anything
// that does not load must fail with a LoadError. fuzz_gltf_view takes the
// same inputs on through the viewer's stages on the engine.
#include "ModelBytes.h"

#include "gltf/Accessors.h"
#include "gltf/Framing.h"
#include "gltf/LoadError.h"
#include "gltf/SceneGraph.h"
#include "gltf/ScenePose.h"
#include "gltf/Skins.h"
#include "prepare/AttributeLayout.h"
#include "prepare/Lines.h"
#include "prepare/SemanticValues.h"
#include "prepare/ShaderText.h"
#include "prepare/Triangles.h"
#include "prepare/UniformFeeds.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool g_verbose = false;

// What the viewer's preparation makes of a checked model before any engine
// call: triangle and line lists cut into 16-bit chunks, attribute layouts and
// the adapted shader texts.
void PrepareModel(const gltf::Model& model)
{
    for (const gltf::Mesh& mesh : model.meshes)
        for (const gltf::Primitive& primitive : mesh.primitives) {
            const size_t vertices = model.accessors.Find(*primitive.Attribute("POSITION"))->count;
            std::vector<std::uint32_t> indices;
            if (!primitive.indices.empty())
                indices = gltf::ReadIndices(model, *model.accessors.Find(primitive.indices));
            const std::vector<std::uint32_t> list = prepare::TriangleList(primitive.mode, indices, vertices);
            // A small chunk limit reaches the cutting with small inputs.
            (void)prepare::SplitIntoChunks(list, vertices, 7);
            const std::vector<std::uint32_t> lines = prepare::LineList(primitive.mode, indices, vertices);
            (void)prepare::SplitPrimitivesIntoChunks(lines, 2, vertices, 7);
        }
    for (const gltf::Technique& technique : model.techniques) {
        const prepare::AttributeLayout layout = prepare::LayoutAttributes(technique);
        prepare::Renames renames;
        for (const prepare::AttributeSlot& slot : layout.slots)
            renames.emplace_back(slot.glslName, slot.vxName);
        for (const gltf::Shader& shader : model.shaders)
            (void)prepare::AdaptShaderText(shader.text, renames);
    }
}

// The scene at a moment of its animations, as the viewer poses, frames and
// skins it, and the uniform values it computes.
void UseMotion(const gltf::Model& model)
{
    for (const gltf::Animation& animation : model.animations)
        (void)gltf::AnimationTimes(model, animation);
    const gltf::ScenePose pose = gltf::PoseScene(model, 0.5);
    (void)gltf::FramePoints(model, pose.placed, pose.worlds);
    for (const gltf::PlacedNode& p : pose.placed)
        if (!p.node->skin.empty())
            (void)gltf::JointMatrices(model, *p.node, p.world, pose.worlds);
    const prepare::ViewState view;
    for (const gltf::Technique& technique : model.techniques) {
        (void)prepare::NeedsEntity(technique);
        for (const gltf::TechniqueParameter& parameter : technique.parameters) {
            const prepare::UniformFeed feed = prepare::FeedOf(parameter);
            if (model.nodes.Empty())
                continue;
            const std::string& node = parameter.node.empty() ? model.nodes.begin()->id : parameter.node;
            (void)prepare::SemanticValue(feed.semantic, parameter.type, pose.Local(model, node), pose.worlds.at(node),
                                         view);
        }
    }
}

// What the builder reads from a checked model.
void UseModel(const gltf::Model& model)
{
    for (const gltf::Accessor& accessor : model.accessors) {
        (void)gltf::ReadFloats(model, accessor);
        const int type = accessor.componentType;
        const bool unsignedScalar = accessor.components == 1 && (type == gltf::gl::UNSIGNED_BYTE ||
                                                                 type == gltf::gl::UNSIGNED_SHORT ||
                                                                 type == gltf::gl::UNSIGNED_INT);
        if (unsignedScalar)
            (void)gltf::ReadIndices(model, accessor);
    }
    const std::vector<gltf::PlacedNode> placed = gltf::PlaceScene(model);
    std::array<double, 3> min{}, max{};
    (void)gltf::SceneBounds(model, placed, min, max);
    UseMotion(model);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vexafuzz::MakeModelFolder();
    const char* verbose = std::getenv("VEXA_FUZZ_VERBOSE");
    g_verbose = verbose && *verbose == '1';
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    gltf::Model model;
    try {
        model = vexafuzz::LoadModelBytes(bytes);
    } catch (const gltf::LoadError& error) {
        // For checking seeds: VEXA_FUZZ_VERBOSE=1 says why an input did not load.
        if (g_verbose)
            std::fprintf(stderr, "not loaded: %s\n", error.what());
        return 0;
    }
    UseModel(model);
    PrepareModel(model);
    return 0;
}
