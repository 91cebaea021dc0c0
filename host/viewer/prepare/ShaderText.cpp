#include "ShaderText.h"

#include <cctype>
#include <regex>
#include <unordered_map>

namespace prepare {

namespace {

bool IsIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// True when a preprocessor line "#version" comes before any other code.
bool HasVersionLine(const std::string& text)
{
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        if (text.compare(at, 2, "//") == 0) {
            at = text.find('\n', at);
            if (at == std::string::npos)
                return false;
            continue;
        }
        if (text.compare(at, 2, "/*") == 0) {
            at = text.find("*/", at + 2);
            if (at == std::string::npos)
                return false;
            at += 2;
            continue;
        }
        if (text[at] != '#')
            return false;
        size_t word = at + 1;
        while (word < text.size() && (text[word] == ' ' || text[word] == '\t'))
            ++word;
        return text.compare(word, 7, "version") == 0;
    }
    return false;
}

} // namespace

std::string AdaptShaderText(const std::string& text, const Renames& renames)
{
    return (HasVersionLine(text) ? std::string() : std::string("#version 100\n")) + RenameIdentifiers(text, renames);
}

std::string RenameIdentifiers(const std::string& text, const Renames& renames)
{
    const std::unordered_map<std::string, std::string> map(renames.begin(), renames.end());
    std::string out;
    out.reserve(text.size() + 64);
    size_t at = 0;
    while (at < text.size()) {
        if (!IsIdentifierChar(text[at])) {
            out += text[at++];
            continue;
        }
        size_t end = at;
        while (end < text.size() && IsIdentifierChar(text[end]))
            ++end;
        const std::string word = text.substr(at, end - at);
        const auto renamed = std::isdigit(static_cast<unsigned char>(word[0])) ? map.end() : map.find(word);
        out += renamed == map.end() ? word : renamed->second;
        at = end;
    }
    return out;
}

std::string WrapMain(const std::string& text, const std::string& renamed, const std::string& declarations,
                     const std::string& before, const std::string& after)
{
    std::string out = RenameIdentifiers(text, {{"main", renamed}});
    out += "\n" + declarations + "void main(void)\n{\n" + before + "    " + renamed + "();\n" + after + "}\n";
    return out;
}

bool MakeGlobal(std::string& text, const std::string& qualifier, const std::string& name, std::string& type)
{
    const std::regex declaration("\\b" + qualifier + "\\s+((?:(?:highp|mediump|lowp)\\s+)?(\\w+))\\s+" + name +
                                 "\\s*;");
    std::smatch match;
    if (!std::regex_search(text, match, declaration))
        return false;
    type = match[2];
    text = match.prefix().str() + match[1].str() + " " + name + ";" + match.suffix().str();
    return true;
}

} // namespace prepare
