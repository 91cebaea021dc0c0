#include "ShaderEdits.h"

#include "prepare/ShaderText.h"

namespace tiles {

namespace {

constexpr const char* kBatchVarying = "v_vxBatchId";

} // namespace

std::string PassBatchIdInVertexShader(const std::string& text, const std::string& batchId, bool declare)
{
    std::string declarations;
    if (declare)
        declarations += "attribute float " + batchId + ";\n";
    declarations += std::string("varying float ") + kBatchVarying + ";\n";
    return prepare::WrapMain(text, "vx_featureMain", declarations, "",
                             std::string("    ") + kBatchVarying + " = float(" + batchId + ");\n");
}

std::string StyleFeaturesInFragmentShader(const std::string& text)
{
    const std::string declarations = std::string("uniform sampler2D ") + kFeatureSampler + ";\nuniform vec2 " +
                                     kFeatureGrid + ";\nvarying float " + kBatchVarying + ";\n";
    const std::string grid = kFeatureGrid;
    const std::string after =
        std::string("    float vx_id = floor(") + kBatchVarying + " + 0.5);\n" +
        "    float vx_row = floor((vx_id + 0.5) / " + grid + ".x);\n" +
        "    float vx_column = vx_id - vx_row * " + grid + ".x;\n" +
        "    vec4 vx_style = texture2D(" + kFeatureSampler + ", vec2((vx_column + 0.5) / " + grid +
        ".x, (vx_row + 0.5) / " + grid + ".y));\n" +
        "    if (vx_style.a == 0.0)\n        discard;\n" +
        "    gl_FragColor *= vx_style;\n";
    return prepare::WrapMain(text, "vx_featureMain", declarations, "", after);
}

} // namespace tiles
