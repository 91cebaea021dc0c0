#include "shadermesh/ShaderMeshRegistry.h"

// Placeholder until the builder registry lands.
void ReleaseShaderMeshRegistry()
{
}

void RemoveShaderMeshBuilder(const CString&)
{
}
