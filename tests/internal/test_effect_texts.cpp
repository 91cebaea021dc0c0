// The effects' program texts are sent to the engine byte for byte as the
// reference copies in tests/data/effect-texts hold them.
#include "postprocess/EffectTexts.h"
#include "postprocess/QuadVertexSource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Reads the reference texts and compares each builder's output with them. Reference opens a file
// in binary mode, so no line ending is translated, and streams it whole into a string. A file that
// fails to open records a failure with its name and yields an empty text, so the remaining cases
// still run.
std::string Reference(const std::string& file)
{
    std::ifstream in(std::string(VEXA_TEST_DATA_DIR) + "/effect-texts/" + file, std::ios::binary);
    EXPECT_TRUE(in) << file;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(EffectTexts, AreTheReferenceTextsByteForByte)
{
    struct Case {
        const char* file;
        CString (*build)(bool glsl);
        bool glsl;
    } cases[] = {
        {"snow.frag.glsl", BuildSnowFragmentSource, true},
        {"snow.frag.hlsl", BuildSnowFragmentSource, false},
        {"rain.frag.glsl", BuildRainFragmentSource, true},
        {"rain.frag.hlsl", BuildRainFragmentSource, false},
        {"color-correct.frag.glsl", BuildColorCorrectFragmentSource, true},
        {"color-correct.frag.hlsl", BuildColorCorrectFragmentSource, false},
        {"color-level.frag.glsl", BuildColorLevelFragmentSource, true},
        {"color-level.frag.hlsl", BuildColorLevelFragmentSource, false},
        {"quad.vert.glsl", BuildQuadVertexSource, true},
        {"quad.vert.hlsl", BuildQuadVertexSource, false},
        {"quad.vert.glsl", BuildQuadVertexSourceWithFragCoord, true},
        {"quad-fragcoord.vert.hlsl", BuildQuadVertexSourceWithFragCoord, false},
    };
    for (const Case& c : cases) {
        const CString text = c.build(c.glsl);
        // Building the string from GetLength compares the full length, so a zero byte inside the
        // text would not cut it short.
        EXPECT_EQ(std::string(static_cast<const char*>(text), static_cast<std::size_t>(text.GetLength())), Reference(c.file)) << c.file;
    }
}

} // namespace
