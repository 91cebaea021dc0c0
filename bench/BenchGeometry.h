// Small meshes and host records that several benchmark items share.
#pragma once

#include "VexaOgreAppGLTF/CreateGLTFObj.h"

namespace vexabench {

// A one-triangle mesh made through the immediate mesh operations, drawn with
// the engine's "BaseWhite"; made once, kept for the whole run.
const CString& TriangleMeshName();

// A square shader mesh of half edge `halfEdge` in the z = 0 plane, facing
// +Z, drawn with `material`.
void MakeSquareShaderMesh(const char* mesh, const char* material, float halfEdge);

// A translation by (x, y, z).
AcGeMatrix3d Translation(double x, double y, double z);

} // namespace vexabench
