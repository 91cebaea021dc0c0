#include "SharedPrograms.h"

#include <unordered_map>

namespace viewer {

namespace {

// Kept for the process, as the library keeps its program cache: a name
// handed out once names the same program until the process ends.
std::unordered_map<std::string, std::string>& NamesOf(bool vertex)
{
    static std::unordered_map<std::string, std::string> vertexNames, fragmentNames;
    return vertex ? vertexNames : fragmentNames;
}

} // namespace

std::string SharedProgramName(const std::string& text, bool vertex)
{
    std::unordered_map<std::string, std::string>& names = NamesOf(vertex);
    const auto known = names.find(text);
    if (known != names.end())
        return known->second;
    const std::string name = "/program/" + std::to_string(names.size() + 1) + (vertex ? "/vertex" : "/fragment");
    return names.emplace(text, name).first->second;
}

std::size_t SharedProgramCount()
{
    return NamesOf(true).size() + NamesOf(false).size();
}

} // namespace viewer
