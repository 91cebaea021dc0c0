#include "ShaderEdits.h"

#include "prepare/ShaderText.h"

namespace tiles {

namespace {

// Both stages must declare the varying under this same name, or the program will not link.
constexpr const char* kBatchVarying = "v_vxBatchId";

// The feature's texel by its batch id, and the share of its colour that
// replaces the file's: alpha 0 marks a hidden feature, 1 to 255 a share of
// 0 to 1 (ShareAlpha).
std::string LookUpStyle()
{
    const std::string grid = kFeatureGrid;
    return std::string("    float vx_id = floor(") + kBatchVarying + " + 0.5);\n" +
           "    float vx_row = floor((vx_id + 0.5) / " + grid + ".x);\n" +
           "    float vx_column = vx_id - vx_row * " + grid + ".x;\n" +
           "    vec4 vx_style = texture2D(" + kFeatureSampler + ", vec2((vx_column + 0.5) / " + grid +
           ".x, (vx_row + 0.5) / " + grid + ".y));\n" +
           "    if (vx_style.a == 0.0)\n        discard;\n" +
           "    float vx_share = (vx_style.a * 255.0 - 1.0) / 254.0;\n";
}

// The diffuse uniform made a global that the new main fills with the
// styled colour before the file's main lights it; empty when the uniform's
// declaration is not found or not a colour.
std::string StyleDiffuse(const std::string& text, const std::string& diffuse, const std::string& declarations)
{
    const std::string styled = "vx_styledDiffuse";
    std::string out = prepare::RenameIdentifiers(text, {{diffuse, styled}});
    std::string type;
    if (!prepare::MakeGlobal(out, "uniform", styled, type) || (type != "vec3" && type != "vec4"))
        return "";
    const std::string mixed = "mix(" + diffuse + ".rgb, vx_style.rgb, vx_share)";
    const std::string fill = type == "vec4" ? "    " + styled + " = vec4(" + mixed + ", " + diffuse + ".a);\n"
                                            : "    " + styled + " = " + mixed + ";\n";
    return prepare::WrapMain(out, "vx_featureMain", declarations + "uniform " + type + " " + diffuse + ";\n",
                             LookUpStyle() + fill, "");
}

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

std::string StyleFeaturesInFragmentShader(const std::string& text, const std::string& diffuse)
{
    const std::string declarations = std::string("uniform sampler2D ") + kFeatureSampler + ";\nuniform vec2 " +
                                     kFeatureGrid + ";\nvarying float " + kBatchVarying + ";\n";
    if (!diffuse.empty()) {
        const std::string styled = StyleDiffuse(text, diffuse, declarations);
        if (!styled.empty())
            return styled;
    }
    return prepare::WrapMain(text, "vx_featureMain", declarations, "",
                             LookUpStyle() + "    gl_FragColor.rgb = mix(gl_FragColor.rgb, vx_style.rgb, vx_share);\n");
}

} // namespace tiles
