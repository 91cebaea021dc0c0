// The process-wide registry of shader-mesh builders: the builder under
// construction and the finished builders filed by mesh name.
#pragma once

#include "VexaOgreAppGLTF/platform/CString.h"
#include "shadermesh/ShaderMeshBuilder.h"

#include <map>
#include <memory>

class CShaderMeshRegistry {
public:
    // Keys are matched exactly, byte by byte (CString::Compare).
    std::map<CString, std::unique_ptr<CShaderMeshBuilder>> builders;
    // Between BeginMesh_Shader and EndMesh_Shader; null otherwise.
    std::unique_ptr<CShaderMeshBuilder> current;

    // Destroys the builder filed under exactly that name, if any.
    void RemoveBuilder(const CString& meshName);
};

// The registry, created empty when there is none.
CShaderMeshRegistry& GetShaderMeshRegistry();

// Whether a registry exists at the moment (it comes and goes with use and
// release).
bool HasShaderMeshRegistry();

// Destroys the registry with every builder it holds, the current one
// included, and detaches the instancing hooks from their scene managers, so
// that nothing of the subsystem touches the engine afterwards. The next
// shader-mesh operation creates an empty registry. Does nothing when there
// is no registry and no hook.
void ReleaseShaderMeshRegistry();

// The registry side of destroying a mesh by name: fetches the registry
// (creating an empty one when absent) and removes the builder filed under
// exactly that name, if any.
void RemoveShaderMeshBuilder(const CString& meshName);
