#include "ShaderText.h"

#include <cctype>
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
            // The newline itself is left for the white space loop of the next round.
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
        // After trailing white space `at` equals size(), where std::string still allows the read
        // and gives a null character, so the answer is false.
        if (text[at] != '#')
            return false;
        // GLSL allows blanks between the # and the directive's name. The first directive decides:
        // a different one gives false.
        size_t word = at + 1;
        while (word < text.size() && (text[word] == ' ' || text[word] == '\t'))
            ++word;
        return text.compare(word, 7, "version") == 0;
    }
    return false;
}

// Where `word` next stands as a whole identifier from `from` on, or npos.
size_t NextWord(const std::string& text, const std::string& word, size_t from)
{
    for (size_t at = text.find(word, from); at != std::string::npos; at = text.find(word, at + 1)) {
        const size_t end = at + word.size();
        if ((at == 0 || !IsIdentifierChar(text[at - 1])) && (end == text.size() || !IsIdentifierChar(text[end])))
            return at;
    }
    return std::string::npos;
}

// The identifier after `at` (spaces skipped, at least one), moving `at` past it; empty when none.
// Scanned by hand: a shader may hold runs of spaces a million long, deeper
// than a regular expression's recursion goes.
std::string WordAfter(const std::string& text, size_t& at)
{
    size_t start = at;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    if (start == at)
        return "";
    size_t end = start;
    while (end < text.size() && IsIdentifierChar(text[end]))
        ++end;
    at = end;
    return text.substr(start, end - start);
}

} // namespace

std::string AdaptShaderText(const std::string& text, const Renames& renames)
{
    // The driver numbers the line after "#line N" as N: the compiler's log
    // then names the lines as the file numbers them.
    return (HasVersionLine(text) ? std::string() : std::string("#version 100\n#line 1\n")) +
           RenameIdentifiers(text, renames);
}

std::string RenameIdentifiers(const std::string& text, const Renames& renames)
{
    // Each word is looked up once and the replacement is not scanned again, so renaming a to b and
    // b to a in one call swaps them.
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
        // A run that starts with a digit is a number such as 1e5 or 0x1F, not an identifier, and
        // is kept as it is.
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
    for (size_t at = NextWord(text, qualifier, 0); at != std::string::npos;
         at = NextWord(text, qualifier, at + qualifier.size())) {
        size_t end = at + qualifier.size();
        std::string precision, word = WordAfter(text, end);
        if (word == "highp" || word == "mediump" || word == "lowp") {
            precision = word + " ";
            word = WordAfter(text, end);
        }
        if (word.empty() || WordAfter(text, end) != name)
            continue;
        while (end < text.size() && std::isspace(static_cast<unsigned char>(text[end])))
            ++end;
        if (end == text.size() || text[end] != ';')
            continue;
        type = word;
        text = text.substr(0, at) + precision + word + " " + name + ";" + text.substr(end + 1);
        return true;
    }
    return false;
}

} // namespace prepare
