// Documents that the glTF loader's fuzz target turned up. Each once escaped
// the loader as something other than its one-line LoadError (an exception of
// the JSON library, or undefined behaviour on an out-of-range number); each
// must now be refused with a LoadError that names the file.
#include "gltf/LoadError.h"
#include "gltf/Loader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class LoaderFindings : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() /
                   ("vexa-fuzzfindings-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // The loader's message, or "loaded" when it accepted the document.
    std::string Load(const std::string& json)
    {
        const std::string path = (m_folder / "finding.gltf").string();
        std::ofstream(path, std::ios::binary) << json;
        try {
            gltf::LoadModel(path);
            return "loaded";
        } catch (const gltf::LoadError& error) {
            return error.what();
        }
    }

    std::filesystem::path m_folder;
};

struct Finding {
    const char* what;
    const char* json;
    const char* expected; // part of the message
};

// A technique around the given states, and a program for it to name.
#define VX_TECHNIQUE(states)                                                                                   \
    R"({"shaders": {"v": {"type": 35633, "uri": "data:,"}, "f": {"type": 35632, "uri": "data:,"}},)"          \
    R"("programs": {"p": {"vertexShader": "v", "fragmentShader": "f"}},)"                                      \
    R"("techniques": {"t": {"program": "p", "states": )" states "}}}"

const Finding kFindings[] = {
    {"a number beyond double range", R"({"asset": {"version": "1.0"}, "x": 1e400})", "number overflow"},
    {"an enable state beyond int", VX_TECHNIQUE(R"({"enable": [3356320000]})"), "\"enable\""},
    {"a disable state below int", VX_TECHNIQUE(R"({"disable": [-1e300]})"), "\"disable\""},
    {"a state function beyond int", VX_TECHNIQUE(R"({"functions": {"blendFuncSeparate": [1e10, 0, 1, 0]}})"),
     "\"blendFuncSeparate\""},
    {"a single-valued state beyond int", VX_TECHNIQUE(R"({"functions": {"cullFace": [4e9]}})"), "\"cullFace\""},
    {"a parameter type beyond int",
     R"({"techniques": {"t": {"program": "p", "parameters": {"x": {"type": 1e20}}}}})", "\"type\""},
    {"a component type beyond int",
     R"({"buffers": {"b": {"uri": "data:,"}}, "bufferViews": {"v": {"buffer": "b"}},)"
     R"("accessors": {"a": {"bufferView": "v", "componentType": 5e9, "count": 0, "type": "SCALAR"}}})",
     "\"componentType\""},
};

TEST_F(LoaderFindings, OutOfRangeNumbersAreRefusedWithALoadError)
{
    for (const Finding& finding : kFindings) {
        SCOPED_TRACE(finding.what);
        const std::string message = Load(finding.json);
        EXPECT_EQ(message.rfind((m_folder / "finding.gltf").string() + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(finding.expected), std::string::npos) << message;
    }
}

TEST_F(LoaderFindings, NumbersWithinRangeStillLoad)
{
    EXPECT_EQ(Load(R"({"asset": {"version": "1.0"}, "x": 1e300})"), "loaded");
    EXPECT_EQ(Load(VX_TECHNIQUE(R"({"enable": [2147483647, -2147483648], "functions": {"cullFace": [1028.9]}})")),
              "loaded");
}

} // namespace
