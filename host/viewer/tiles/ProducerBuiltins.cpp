#include "ProducerBuiltins.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>

namespace tiles {

namespace {

// Where the light comes from is where the sun is; the viewer has no moon, so
// it stands opposite the sun, as a full moon does.
const std::vector<ProducerBuiltin> kBuiltins = {
    {"czm_sunDirectionEC", "uniform", "#define czm_sunDirectionEC (-vx_sunLightEC.xyz)\n", true},
    {"czm_moonDirectionEC", "uniform", "#define czm_moonDirectionEC (vx_sunLightEC.xyz)\n", true},
    {"czm_getLambertDiffuse", "function",
     "highp float czm_getLambertDiffuse(highp vec3 lightDirectionEC, highp vec3 normalEC)\n"
     "{\n"
     "    return max(dot(lightDirectionEC, normalEC), 0.0);\n"
     "}\n",
     false},
    {"czm_getSpecular", "function",
     "highp float czm_getSpecular(highp vec3 lightDirectionEC, highp vec3 toEyeEC, highp vec3 normalEC,\n"
     "                            highp float shininess)\n"
     "{\n"
     "    highp vec3 toReflectedLight = reflect(-lightDirectionEC, normalEC);\n"
     "    highp float specular = max(dot(toReflectedLight, toEyeEC), 0.0);\n"
     "    return pow(specular, max(shininess, 0.01));\n"
     "}\n",
     false},
};

bool IsIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The text with its comments blanked (line breaks kept), so that a name in
// a comment is neither a use nor a declaration.
std::string WithoutComments(const std::string& text)
{
    std::string out = text;
    for (size_t at = 0; at + 1 < out.size(); ++at) {
        if (out[at] != '/' || (out[at + 1] != '/' && out[at + 1] != '*'))
            continue;
        const bool line = out[at + 1] == '/';
        size_t end = line ? out.find('\n', at) : out.find("*/", at + 2);
        end = end == std::string::npos ? out.size() : (line ? end : end + 2);
        for (size_t i = at; i < end; ++i)
            if (out[i] != '\n')
                out[i] = ' ';
        at = end - 1;
    }
    return out;
}

// Every whole identifier beginning with the prefix, in order of first use.
std::vector<std::string> ProducerNames(const std::string& code)
{
    std::vector<std::string> names;
    const std::string prefix = kProducerPrefix;
    for (size_t at = 0; at < code.size();) {
        if (!IsIdentifierChar(code[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < code.size() && IsIdentifierChar(code[end]))
            ++end;
        const std::string word = code.substr(at, end - at);
        if (word.compare(0, prefix.size(), prefix) == 0 &&
            std::find(names.begin(), names.end(), word) == names.end())
            names.push_back(word);
        at = end;
    }
    return names;
}

// A declaration of its own: a type before the name (a variable, a function,
// a parameter), or a macro.
bool DeclaresItself(const std::string& code, const std::string& name)
{
    const std::regex declaration("(?:\\b(?:void|float|int|bool|[bi]?vec[234]|mat[234]|sampler2D|samplerCube)\\s+|"
                                 "#\\s*define\\s+)" +
                                 name + "\\b");
    return std::regex_search(code, declaration);
}

const ProducerBuiltin* Find(const std::string& name)
{
    for (const ProducerBuiltin& b : kBuiltins)
        if (name == b.name)
            return &b;
    return nullptr;
}

// The start of the first line that is not a #version or #extension line
// (nor blank before them), and how many lines come before it.
size_t AfterLeadingDirectives(const std::string& code, size_t& linesBefore)
{
    static const std::regex directive("^\\s*(?:#\\s*(?:version|extension)\\b.*)?$");
    size_t at = 0;
    linesBefore = 0;
    while (at < code.size()) {
        const size_t end = code.find('\n', at);
        const std::string line = code.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!std::regex_match(line, directive) || end == std::string::npos)
            break;
        at = end + 1;
        ++linesBefore;
    }
    return at;
}

} // namespace

const std::vector<ProducerBuiltin>& ProducerBuiltins()
{
    return kBuiltins;
}

DialectText DeclareProducerBuiltins(const std::string& text)
{
    DialectText out;
    out.text = text;
    const std::string code = WithoutComments(text);
    std::set<std::string> wanted;
    for (const std::string& name : ProducerNames(code)) {
        if (DeclaresItself(code, name))
            continue;
        const ProducerBuiltin* builtin = Find(name);
        if (!builtin) {
            out.unknown = name;
            return out;
        }
        wanted.insert(builtin->name);
    }
    if (wanted.empty())
        return out;
    std::string prelude;
    for (const ProducerBuiltin& b : kBuiltins)
        out.sunLight = out.sunLight || (wanted.count(b.name) && b.sunLight);
    if (out.sunLight)
        prelude += std::string("uniform highp vec4 ") + kSunLightUniform + ";\n";
    for (const ProducerBuiltin& b : kBuiltins)
        if (wanted.count(b.name))
            prelude += b.declaration;
    size_t linesBefore = 0;
    const size_t at = AfterLeadingDirectives(code, linesBefore);
    // The driver numbers the line after "#line N" as N.
    prelude += "#line " + std::to_string(linesBefore + 1) + "\n";
    out.text = text.substr(0, at) + prelude + text.substr(at);
    return out;
}

} // namespace tiles
