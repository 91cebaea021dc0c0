/*
 * Keeps the registry in the module state's builder slot and creates it on demand, also after a
 * release. A reference from GetShaderMeshRegistry therefore must not be held across
 * ReleaseShaderMeshRegistry, which destroys the object behind it.
 */
#include "shadermesh/ShaderMeshRegistry.h"

void CShaderMeshRegistry::RemoveBuilder(const CString& meshName)
{
    auto found = builders.find(meshName);
    if (found != builders.end())
        builders.erase(found);
}

CShaderMeshRegistry& GetShaderMeshRegistry()
{
    std::unique_ptr<MeshBuilderStore>& store = GetModuleState().meshBuilders;
    if (!store)
        store = std::make_unique<CShaderMeshRegistry>();
    // The module state holds no other kind of store.
    return static_cast<CShaderMeshRegistry&>(*store);
}

bool HasShaderMeshRegistry()
{
    return GetModuleState().meshBuilders != nullptr;
}

void ReleaseShaderMeshRegistry()
{
    GetModuleState().ReleaseEngineBound();
}

void RemoveShaderMeshBuilder(const CString& meshName)
{
    GetShaderMeshRegistry().RemoveBuilder(meshName);
}
