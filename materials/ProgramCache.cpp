#include "materials/ProgramCache.h"

#include <map>

namespace {

std::map<std::string, std::string>& Cache()
{
    static std::map<std::string, std::string> cache;
    return cache;
}

} // namespace

std::optional<std::string> CachedProgramName(const std::string& programName)
{
    const auto found = Cache().find(programName);
    if (found == Cache().end())
        return std::nullopt;
    return found->second;
}

void CacheProgramName(const std::string& programName, const std::string& engineName)
{
    Cache()[programName] = engineName;
}
