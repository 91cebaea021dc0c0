#include "ProducerBuiltins.h"

#include <algorithm>
#include <cctype>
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

// The identifier that ends just before `end` (spaces skipped), and where it starts.
std::string WordBefore(const std::string& code, size_t end, size_t& start)
{
    while (end > 0 && std::isspace(static_cast<unsigned char>(code[end - 1])))
        --end;
    start = end;
    while (start > 0 && IsIdentifierChar(code[start - 1]))
        --start;
    return code.substr(start, end - start);
}

// A declaration of its own: a type before the name (a variable, a function,
// a parameter), or a macro. Scanned by hand: a shader may hold runs of
// spaces a million long, deeper than a regular expression's recursion goes.
bool DeclaresItself(const std::string& code, const std::string& name)
{
    static const std::set<std::string> kTypes = {"void",  "float", "int",   "bool",  "vec2",      "vec3",
                                                 "vec4",  "bvec2", "bvec3", "bvec4", "ivec2",     "ivec3",
                                                 "ivec4", "mat2",  "mat3",  "mat4",  "sampler2D", "samplerCube"};
    for (size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + name.size())) {
        const size_t end = at + name.size();
        if ((at > 0 && IsIdentifierChar(code[at - 1])) || (end < code.size() && IsIdentifierChar(code[end])))
            continue;
        size_t start = 0;
        const std::string before = WordBefore(code, at, start);
        if (kTypes.count(before))
            return true;
        size_t hash = start;
        while (hash > 0 && (code[hash - 1] == ' ' || code[hash - 1] == '\t'))
            --hash;
        if (before == "define" && hash > 0 && code[hash - 1] == '#')
            return true;
    }
    return false;
}

const ProducerBuiltin* Find(const std::string& name)
{
    for (const ProducerBuiltin& b : kBuiltins)
        if (name == b.name)
            return &b;
    return nullptr;
}

// True for a blank line and for a #version or #extension line.
bool IsLeadingLine(const std::string& code, size_t at, size_t end)
{
    while (at < end && std::isspace(static_cast<unsigned char>(code[at])))
        ++at;
    if (at == end)
        return true;
    if (code[at] != '#')
        return false;
    ++at;
    while (at < end && (code[at] == ' ' || code[at] == '\t'))
        ++at;
    for (const std::string word : {"version", "extension"})
        if (code.compare(at, word.size(), word) == 0 &&
            (at + word.size() == end || !IsIdentifierChar(code[at + word.size()])))
            return true;
    return false;
}

// The start of the first line that is not a #version or #extension line
// (nor blank before them), and how many lines come before it.
size_t AfterLeadingDirectives(const std::string& code, size_t& linesBefore)
{
    size_t at = 0;
    linesBefore = 0;
    while (at < code.size()) {
        const size_t end = code.find('\n', at);
        if (end == std::string::npos || !IsLeadingLine(code, at, end))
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
