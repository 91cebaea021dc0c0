// glTF 1.0 as the producers of its era wrote it, forms the final text of
// the format does not have but that have one reading: each is read as that
// reading, with a one-line note naming the file.
#include "TestFiles.h"

#include "gltf/Accessors.h"
#include "gltf/LoadError.h"
#include "gltf/Loader.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace viewertest;
using gltf::LoadModel;

// The triangle in a binary container, its buffer the container's body.
std::vector<std::uint8_t> BinaryTriangle(const std::string& bodyId)
{
    Json j = TriangleModel();
    j["extensionsUsed"] = {"KHR_binary_glTF"};
    j["buffers"] = {{bodyId, {{"type", "arraybuffer"}, {"byteLength", 42}, {"uri", "data:,"}}}};
    j["bufferViews"]["vertices"]["buffer"] = bodyId;
    j["bufferViews"]["indices"]["buffer"] = bodyId;
    return BinaryContainer(j.dump(), TriangleBytes());
}

struct EarlyForm {
    const char* name;
    std::function<std::string(const ScratchFolder&)> write; // the model's path
    std::function<void(const gltf::Model&)> check;
    const char* note;
};

TEST(EarlyForms, ReadAsTheirOneReadingWithANote)
{
    const std::vector<EarlyForm> cases = {
        {"the body buffer under the extension's name",
         [](const ScratchFolder& f) { return f.Write("legacy.glb", BinaryTriangle("KHR_binary_glTF")); },
         [](const gltf::Model& m) {
             EXPECT_EQ(gltf::ReadIndices(m, *m.accessors.Find("idx")), (std::vector<std::uint32_t>{0, 1, 2}));
             EXPECT_EQ(gltf::ReadFloats(m, *m.accessors.Find("pos"))[3], 1.0f);
         },
         "buffer \"KHR_binary_glTF\" read as the container's body \"binary_glTF\""},
        {"extras among the lights",
         [](const ScratchFolder& f) {
             Json j = TriangleModel();
             j["extensionsUsed"] = {"KHR_materials_common"};
             j["extensions"]["KHR_materials_common"]["lights"] = {
                 {"extras", Json::object()},
                 {"sun", {{"type", "directional"}, {"directional", {{"color", {1, 1, 1}}}}}}};
             return f.WriteJson("extras.gltf", j);
         },
         [](const gltf::Model& m) {
             EXPECT_EQ(m.lights.Size(), 1u);
             EXPECT_NE(m.lights.Find("sun"), nullptr);
         },
         "lights of extension KHR_materials_common field \"extras\" read as extras, not a light"},
    };
    for (const EarlyForm& c : cases) {
        ScratchFolder folder("early");
        const std::string path = c.write(folder);
        gltf::Model model;
        try {
            model = LoadModel(path);
        } catch (const gltf::LoadError& error) {
            ADD_FAILURE() << c.name << ": " << error.what();
            continue;
        }
        c.check(model);
        ASSERT_EQ(model.lenient.size(), 1u) << c.name;
        EXPECT_EQ(model.lenient[0], path + ": " + c.note) << c.name;
    }
}

} // namespace
