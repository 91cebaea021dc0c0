/*
 * Looks up and records engine names in a map held by the module state, so every caller shares one
 * set of entries.
 */
#include "materials/ProgramCache.h"

#include "frame/ModuleState.h"

namespace {

std::map<std::string, std::string>& Cache()
{
    return GetModuleState().programNames;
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
    // Recording a name again replaces its engine name; an empty one would still count as found.
    Cache()[programName] = engineName;
}
