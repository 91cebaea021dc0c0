#include "materials/UniformScan.h"

#include <algorithm>
#include <set>

namespace {

constexpr char kWord[] = "uniform";
constexpr size_t kWordLength = sizeof kWord - 1;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The word stands on its own: after a space or a semicolon, before a space.
bool StandsAlone(const std::string& text, size_t at)
{
    if (at > 0 && !IsSpace(text[at - 1]) && text[at - 1] != ';')
        return false;
    return at + kWordLength >= text.size() || IsSpace(text[at + kWordLength]);
}

// The types of GLSL 1.x the engine knows by name; any other word after
// "uniform" is read as a block's name.
bool IsKnownType(const std::string& word)
{
    static const std::set<std::string> kTypes = {
        "float",  "vec2",   "vec3",   "vec4",   "int",    "ivec2",  "ivec3",  "ivec4",
        "bool",   "bvec2",  "bvec3",  "bvec4",  "mat2",   "mat3",   "mat4",   "mat2x2",
        "mat3x3", "mat4x4", "mat2x3", "mat3x2", "mat3x4", "mat4x3", "mat2x4", "mat4x2",
        "sampler1D", "sampler2D", "sampler3D", "samplerCube", "sampler1DShadow", "sampler2DShadow",
    };
    return kTypes.count(word) > 0;
}

bool IsPrecision(const std::string& word)
{
    return word == "lowp" || word == "mediump" || word == "highp";
}

// The word the engine takes for the uniform's type: the first on the line
// after "uniform", or the second after a precision.
std::string TypeWordAfter(const std::string& text, size_t from)
{
    const size_t lineEnd = std::min(text.find_first_of("\n\r", from), text.size());
    std::string words[2];
    size_t at = from;
    for (std::string& word : words) {
        const size_t start = std::min(text.find_first_not_of(" \t", at), lineEnd);
        const size_t end = std::min(text.find_first_of(" \t", start), lineEnd);
        word = text.substr(start, end - start);
        at = end;
    }
    return IsPrecision(words[0]) ? words[1] : words[0];
}

} // namespace

bool EngineReadsUniformsToTheEnd(const std::string& text)
{
    for (size_t at = text.find(kWord); at != std::string::npos; at = text.find(kWord, at)) {
        const bool alone = StandsAlone(text, at);
        at += kWordLength;
        if (!alone || IsKnownType(TypeWordAfter(text, at)))
            continue;
        const size_t open = text.find('{', at);
        if (open == std::string::npos)
            return true; // the engine stops reading here
        const size_t close = text.find('}', open + 1);
        if (close == std::string::npos)
            return text.find(';') == std::string::npos; // it starts again from the top, unless it stops first
        at = close + 1;
        if (text.find(';', at) == std::string::npos)
            return true;
    }
    return true;
}
