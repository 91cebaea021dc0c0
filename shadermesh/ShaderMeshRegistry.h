// The process-wide registry of shader-mesh builders.
#pragma once

#include "platform/CString.h"

// Destroys the registry with its filed builders; the next shader-mesh
// operation creates an empty one. Does nothing when there is no registry.
void ReleaseShaderMeshRegistry();

// The registry side of destroying a mesh by name: fetches the registry
// (creating an empty one when absent) and removes the builder filed under
// exactly that name, if any.
void RemoveShaderMeshBuilder(const CString& meshName);
