// The process-wide registry of shader-mesh builders.
#pragma once

// Destroys the registry with its filed builders; the next shader-mesh
// operation creates an empty one. Does nothing when there is no registry.
void ReleaseShaderMeshRegistry();
