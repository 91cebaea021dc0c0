// The viewer's glTF 1.0 loader on arbitrary bytes: a .gltf JSON document or
// a binary container, parsed, checked, and then used the way the viewer's
// builder and its preparation use a model that passed the checks. A model that loads must be
// safe to read; anything that does not load must fail with a LoadError.
#include "gltf/Accessors.h"
#include "gltf/Framing.h"
#include "gltf/ScenePose.h"
#include "gltf/Skins.h"
#include "gltf/LoadError.h"
#include "gltf/Loader.h"
#include "gltf/Parser.h"
#include "gltf/Resources.h"
#include "gltf/SceneGraph.h"
#include "gltf/Validate.h"
#include "prepare/AttributeLayout.h"
#include "prepare/Lines.h"
#include "prepare/SemanticValues.h"
#include "prepare/UniformFeeds.h"
#include "prepare/ShaderText.h"
#include "prepare/Triangles.h"
#include "techniques/CommonMaterials.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// External URIs resolve inside a folder of this process's own, holding the
// few files that the seeds name, so that no input reaches the machine's
// files while the loader's file reading is still searched.
std::string g_folder;
bool g_verbose = false;
const std::string kFile = "fuzz.gltf";

gltf::Model LoadFromBytes(const std::vector<std::uint8_t>& bytes)
{
    gltf::Model model;
    model.path = kFile;
    model.folder = g_folder;
    model.binary = gltf::IsBinaryContainer(bytes);
    gltf::BinaryContainer container;
    gltf::Json document;
    if (model.binary) {
        container = gltf::SplitBinaryContainer(bytes, kFile);
        document = gltf::ParseJsonText(kFile, container.json.data(), container.json.size());
    } else {
        document = gltf::ParseJsonText(kFile, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    const gltf::ResourceResolver resolver(kFile, g_folder);
    gltf::ParseDocument(document, resolver, model.binary ? &container.body : nullptr, model);
    gltf::ValidateModel(model);
    techniques::SynthesizeCommonMaterials(model);
    return model;
}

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

void WriteFile(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

void MakeModelFolder()
{
    char pattern[] = "/tmp/vexa-fuzz-gltf-XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    g_folder = pattern;
    const std::filesystem::path folder(g_folder);
    WriteFile(folder / "triangle.bin", std::string(36, '\0') + std::string("\0\0\1\0\2\0", 6));
    WriteFile(folder / "shaders" / "a b.glsl", "void main() {}\n");
    WriteFile(folder / "image.png", "\x89PNG\r\n\x1a\n");
    std::atexit([] { std::filesystem::remove_all(g_folder); });
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    MakeModelFolder();
    const char* verbose = std::getenv("VEXA_FUZZ_VERBOSE");
    g_verbose = verbose && *verbose == '1';
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    gltf::Model model;
    try {
        model = LoadFromBytes(bytes);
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
