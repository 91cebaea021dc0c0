/*
 * Empties a builder explicitly, dropping the raw sub-mesh pointers before the mesh reference.
 */
#include "shadermesh/ShaderMeshBuilder.h"

CShaderMeshBuilder::~CShaderMeshBuilder()
{
    indexBuffer.reset();
    uvBuffer.reset();
    normalBuffer.reset();
    vertexBuffer.reset();
    subMeshes.clear();
    subMeshes.shrink_to_fit();
    mesh.reset();
    name.clear();
}
