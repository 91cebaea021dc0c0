#include "JsonTreeCost.h"

namespace gltf {

namespace {

bool IsJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The position after the string that starts at `at` (its opening quote).
std::size_t AfterString(const char* text, std::size_t length, std::size_t at)
{
    for (std::size_t i = at + 1; i < length; ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return length;
}

} // namespace

// Every value but the root follows a comma or opens a container's
// contents: the values are one, plus the commas, plus the containers that
// hold anything.
std::uint64_t CountJsonValues(const char* text, std::size_t length)
{
    std::uint64_t values = 1;
    bool opened = false; // the last token opened a container
    for (std::size_t i = 0; i < length;) {
        const char c = text[i];
        if (IsJsonSpace(c)) {
            ++i;
            continue;
        }
        if (opened && c != ']' && c != '}')
            ++values;
        opened = c == '[' || c == '{';
        if (c == ',')
            ++values;
        i = c == '"' ? AfterString(text, length, i) : i + 1;
    }
    return values;
}

void ChargeJsonTree(ReadBudget* budget, const std::string& file, const char* text, std::size_t length)
{
    if (!budget)
        return;
    const std::uint64_t values = CountJsonValues(text, length);
    budget->Take(values * kBytesPerJsonValue, file, "the parsed JSON tree of " + std::to_string(values) + " values");
}

} // namespace gltf
