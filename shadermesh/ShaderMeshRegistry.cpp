#include "shadermesh/ShaderMeshRegistry.h"

void ReleaseShaderMeshRegistry()
{
}
