/*
 * Rewrites GLSL source text so that existing shaders place instances and apply per-feature
 * styling. Each edit renames the original main through WrapMain and appends a new main that calls
 * it, with extra work before or after the call. The vertex edit that passes the batch id and the
 * fragment edit that styles by it work as a pair, joined by one varying. Instancing and batch id
 * edits use different names for the wrapped main, so both can be applied to the same vertex
 * shader.
 */
#include "ShaderEdits.h"

#include "prepare/ShaderText.h"

#include <regex>

namespace tiles {

namespace {

// Both stages must declare the varying under this same name, or the program will not link.
constexpr const char* kBatchVarying = "v_vxBatchId";

// The file's main renamed to `renamed`, and `body` as the new main that calls it.
std::string WrapMain(const std::string& text, const std::string& renamed, const std::string& declarations,
                     const std::string& before, const std::string& after)
{
    // The new main goes at the end, after everything it calls, and the renaming leaves it as the
    // only main.
    std::string out = prepare::RenameIdentifiers(text, {{"main", renamed}});
    out += "\n" + declarations + "void main(void)\n{\n" + before + "    " + renamed + "();\n" + after + "}\n";
    return out;
}

// Turns "attribute TYPE name;" into "TYPE name;" (a plain global), and says
// what TYPE was; false when there is no such declaration.
bool MakeGlobal(std::string& text, const std::string& name, std::string& type)
{
    // Group 1 is the type with any precision qualifier, group 2 the bare type: "attribute highp
    // vec3 n;" becomes "highp vec3 n;" and reports "vec3".
    const std::regex declaration("\\battribute\\s+((?:(?:highp|mediump|lowp)\\s+)?(\\w+))\\s+" + name + "\\s*;");
    std::smatch match;
    if (!std::regex_search(text, match, declaration))
        return false;
    // Read before text is reassigned, because the match refers into the old string.
    type = match[2];
    text = match.prefix().str() + match[1].str() + " " + name + ";" + match.suffix().str();
    return true;
}

} // namespace

// The original body reads renamed globals, while the attributes are declared again under their own
// names, so existing bindings still hold. The new main fills the globals before the old one runs.
// An empty result means that no attribute declaration for the position was found.
std::string PlaceInstancesInVertexShader(const std::string& text, const std::string& position,
                                         const std::string& normal)
{
    const std::string placedPosition = "vx_placedPosition", placedNormal = "vx_placedNormal";
    std::vector<std::pair<std::string, std::string>> renames{{position, placedPosition}};
    if (!normal.empty())
        renames.emplace_back(normal, placedNormal);
    std::string out = prepare::RenameIdentifiers(text, renames);
    std::string positionType, normalType;
    if (!MakeGlobal(out, placedPosition, positionType))
        return "";
    const bool withNormal = !normal.empty() && MakeGlobal(out, placedNormal, normalType);
    std::string declarations = "attribute " + positionType + " " + position + ";\n";
    if (withNormal)
        declarations += "attribute " + normalType + " " + normal + ";\n";
    for (const char* row : kInstanceRows)
        declarations += std::string("attribute vec4 ") + row + ";\n";
    declarations += std::string("attribute float ") + kInstanceBatch + ";\n";
    // Each row holds three matrix terms and a translation: row (1, 0, 0, 5) and point (2, 0, 0)
    // give x = 7.
    declarations += std::string("vec3 vx_place(vec3 p)\n{\n    vec4 h = vec4(p, 1.0);\n    return vec3(dot(") +
                    kInstanceRows[0] + ", h), dot(" + kInstanceRows[1] + ", h), dot(" + kInstanceRows[2] + ", h));\n}\n";
    // Normals use only the rows' xyz, leaving out the translation, and are normalised because the
    // rows may contain scale.
    declarations += std::string("vec3 vx_turn(vec3 n)\n{\n    return normalize(vec3(dot(") + kInstanceRows[0] +
                    ".xyz, n), dot(" + kInstanceRows[1] + ".xyz, n), dot(" + kInstanceRows[2] + ".xyz, n)));\n}\n";
    std::string before;
    if (positionType == "vec4")
        before += "    " + placedPosition + " = vec4(vx_place(" + position + ".xyz), 1.0);\n";
    else
        before += "    " + placedPosition + " = vx_place(" + position + ");\n";
    if (withNormal && normalType == "vec4")
        before += "    " + placedNormal + " = vec4(vx_turn(" + normal + ".xyz), 0.0);\n";
    else if (withNormal)
        before += "    " + placedNormal + " = vx_turn(" + normal + ");\n";
    return WrapMain(out, "vx_instancedMain", declarations, before, "");
}

// Pass declare as false when the text already has the attribute, as the output of
// PlaceInstancesInVertexShader has for kInstanceBatch. The varying is written after the original
// main has run.
std::string PassBatchIdInVertexShader(const std::string& text, const std::string& batchId, bool declare)
{
    std::string declarations;
    if (declare)
        declarations += "attribute float " + batchId + ";\n";
    declarations += std::string("varying float ") + kBatchVarying + ";\n";
    return WrapMain(text, "vx_featureMain", declarations, "",
                    std::string("    ") + kBatchVarying + " = float(" + batchId + ");\n");
}

std::string StyleFeaturesInFragmentShader(const std::string& text)
{
    const std::string declarations = std::string("uniform sampler2D ") + kFeatureSampler + ";\nuniform vec2 " +
                                     kFeatureGrid + ";\nvarying float " + kBatchVarying + ";\n";
    const std::string grid = kFeatureGrid;
    // Adding 0.5 before floor undoes small interpolation errors in the id. With 4096 columns, id
    // 5000 lands in row 1, column 904, and the half-texel offsets sample texel centres. Zero alpha
    // hides the feature; otherwise the style multiplies the colour that the original main wrote.
    const std::string after =
        std::string("    float vx_id = floor(") + kBatchVarying + " + 0.5);\n" +
        "    float vx_row = floor((vx_id + 0.5) / " + grid + ".x);\n" +
        "    float vx_column = vx_id - vx_row * " + grid + ".x;\n" +
        "    vec4 vx_style = texture2D(" + kFeatureSampler + ", vec2((vx_column + 0.5) / " + grid +
        ".x, (vx_row + 0.5) / " + grid + ".y));\n" +
        "    if (vx_style.a == 0.0)\n        discard;\n" +
        "    gl_FragColor *= vx_style;\n";
    return WrapMain(text, "vx_featureMain", declarations, "", after);
}

} // namespace tiles
