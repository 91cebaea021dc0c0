// The bundled examples: the generator in the repository writes exactly the
// committed files, and the loader reads each of them whole.
#include "TestFiles.h"

#include "gltf/Loader.h"
#include "gltf/SceneGraph.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace viewertest;

// The examples folder is set by the build. The generator test joins it with a relative path, the
// loader test with the names in its table.
const std::string kExamples = VEXA_EXAMPLES_DIR;

// A file that cannot be opened reads as an empty string, so a generated file with no committed
// counterpart shows up as a difference unless it is empty itself.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Examples, GeneratorWritesTheCommittedFiles)
{
    ScratchFolder folder("generated");
    // Both paths are quoted because the command goes through the shell, which would otherwise
    // split a path at its spaces.
    const std::string command = std::string("\"") + VEXA_EXAMPLES_GENERATOR + "\" \"" + folder.Root().string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    size_t compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Root())) {
        if (!entry.is_regular_file())
            continue;
        // The path below the scratch root is also the path below the examples folder, so
        // subfolders such as fixtures/ are compared like for like.
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), folder.Root());
        EXPECT_EQ(ReadAll(entry.path()), ReadAll(kExamples / relative))
            << relative << " differs from the committed example: run the generator into examples/";
        ++compared;
    }
    // The walk covers what was generated, so this count is what notices a file the generator no
    // longer writes. It changes whenever an example gains or loses a file.
    EXPECT_EQ(compared, 45u);
}

// The counts are what the loader and PlaceScene report for an intact file; nodesPlaced counts
// placed nodes, not meshes, which is why city.glb has 44 against 4.
struct ExampleFacts {
    const char* file;
    size_t nodesPlaced;
    size_t meshes;
    size_t techniques;
    bool binary;
};

TEST(Examples, LoaderReadsEveryExample)
{
    const ExampleFacts facts[] = {
        {"textured-box/textured-box.gltf", 1, 1, 1, false},
        {"point-cloud.gltf", 1, 1, 1, false},
        {"city.glb", 44, 4, 1, true},
        {"fixtures/node-light.gltf", 3, 1, 1, false},
        {"fixtures/every-semantic.gltf", 3, 1, 1, false},
        {"fixtures/skinned-strip.gltf", 4, 1, 1, false},
        {"fixtures/animated-node.gltf", 3, 1, 1, false},
        {"fixtures/common-techniques.gltf", 5, 4, 4, false},
        {"fixtures/common-lights.gltf", 7, 1, 1, false},
        {"fixtures/common-transparent.gltf", 3, 2, 2, false},
        {"fixtures/lines.gltf", 2, 1, 1, false},
        {"fixtures/float-box.gltf", 1, 1, 1, false},
        {"fixtures/quantized-box.gltf", 1, 1, 1, false},
        {"fixtures/bare-depth-mask.gltf", 1, 1, 1, false},
    };
    for (const ExampleFacts& f : facts) {
        const gltf::Model model = gltf::LoadModel(kExamples + "/" + f.file);
        EXPECT_EQ(gltf::PlaceScene(model).size(), f.nodesPlaced) << f.file;
        EXPECT_EQ(model.meshes.Size(), f.meshes) << f.file;
        EXPECT_EQ(model.techniques.Size(), f.techniques) << f.file;
        EXPECT_EQ(model.binary, f.binary) << f.file;
        // An example that uses something the loader can only skip fails here, even when its counts
        // are right.
        EXPECT_TRUE(model.unsupported.empty()) << f.file;
    }
}

} // namespace
