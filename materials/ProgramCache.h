// The programs GenerateProgram has made, by program name. Only names are
// kept (in the module state, until unload): OGRE's program manager owns the
// programs, and nothing here refers to the engine, so the cache may outlive
// any engine.
#pragma once

#include <optional>
#include <string>

// The engine name recorded for a program name (compared case-sensitively).
std::optional<std::string> CachedProgramName(const std::string& programName);

// Records the engine name of a program that was just made. Entries are never
// removed: a later call with the same name reuses the program.
void CacheProgramName(const std::string& programName, const std::string& engineName);
