#include "shadermesh/ShaderMeshRegistry.h"

#include "shadermesh/InstancingHook.h"

namespace {

// A plain pointer on purpose: a static owner would release the builders'
// meshes after the host has deleted the engine. The registry goes with the
// host's release notification instead.
CShaderMeshRegistry* g_registry = nullptr;

} // namespace

void CShaderMeshRegistry::RemoveBuilder(const CString& meshName)
{
    auto found = builders.find(meshName);
    if (found != builders.end())
        builders.erase(found);
}

CShaderMeshRegistry& GetShaderMeshRegistry()
{
    if (!g_registry)
        g_registry = new CShaderMeshRegistry();
    return *g_registry;
}

bool HasShaderMeshRegistry()
{
    return g_registry != nullptr;
}

void ReleaseShaderMeshRegistry()
{
    ReleaseInstancingHooks();
    // The unfinished builder goes too: it would otherwise keep its mesh past
    // the engine.
    delete g_registry;
    g_registry = nullptr;
}

void RemoveShaderMeshBuilder(const CString& meshName)
{
    GetShaderMeshRegistry().RemoveBuilder(meshName);
}
