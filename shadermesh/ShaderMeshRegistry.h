// The registry of shader-mesh builders: the builder under construction and
// the finished builders filed by mesh name. It is engine-bound (the builders
// hold their meshes), so the module state owns it (frame/ModuleState.h) and
// releases it with the host's release notification and at unload.
#pragma once

#include "VexaOgreAppGLTF/platform/CString.h"
#include "frame/ModuleState.h"
#include "shadermesh/ShaderMeshBuilder.h"

#include <map>
#include <memory>

class CShaderMeshRegistry final : public MeshBuilderStore {
public:
    // Keys are matched exactly, byte by byte (CString::Compare).
    std::map<CString, std::unique_ptr<CShaderMeshBuilder>> builders;
    // Between BeginMesh_Shader and EndMesh_Shader; null otherwise.
    std::unique_ptr<CShaderMeshBuilder> current;

    // Destroys the builder filed under exactly that name, if any.
    void RemoveBuilder(const CString& meshName) override;
};

// The registry, created empty when there is none.
CShaderMeshRegistry& GetShaderMeshRegistry();

// Whether a registry exists at the moment (it comes and goes with use and
// release).
bool HasShaderMeshRegistry();

// Releases everything engine-bound: destroys the registry with every builder
// it holds, the current one included, and takes the draw hooks off their
// scene managers, so that nothing of the library touches the engine
// afterwards. The next shader-mesh operation creates an empty registry. Does
// nothing when there is no registry and no hook.
void ReleaseShaderMeshRegistry();

// The registry side of destroying a mesh by name: fetches the registry
// (creating an empty one when absent) and removes the builder filed under
// exactly that name, if any.
void RemoveShaderMeshBuilder(const CString& meshName);
