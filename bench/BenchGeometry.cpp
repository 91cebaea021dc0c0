/*
 * Fills arrays of corners and indices and passes them to CCreateGLTFObj, which takes each mesh
 * between a begin and an end call. The triangle is built only when its name is not yet known,
 * while the square is built on each call.
 */
#include "BenchGeometry.h"

namespace vexabench {

const CString& TriangleMeshName()
{
    static const CString name("BenchTriangle");
    // The library is asked each time, so a triangle that has gone since is built again under the
    // same name.
    if (!CCreateGLTFObj::IsMeshExists(name)) {
        PositionDataArray vertices;
        vertices.append(GLTFUtils::PositionData(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGePoint2d(0, 0)));
        vertices.append(GLTFUtils::PositionData(AcGePoint3d(1, 0, 0), AcGeVector3d(0, 0, 1), AcGePoint2d(1, 0)));
        vertices.append(GLTFUtils::PositionData(AcGePoint3d(0, 1, 0), AcGeVector3d(0, 0, 1), AcGePoint2d(0, 1)));
        IndexArray indices;
        for (unsigned short index : {0, 1, 2})
            indices.append(index);
        CCreateGLTFObj::BeginMesh(name);
        CCreateGLTFObj::CreateSubMesh(vertices, indices, AcGePoint3d(0, 0, 0), "BaseWhite");
        CCreateGLTFObj::EndMesh();
    }
    return name;
}

void MakeSquareShaderMesh(const char* mesh, const char* material, float halfEdge)
{
    Vec3fArray positions, normals;
    IndexArray indices;
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
        positions.append(OSGVec3f(c[0] * halfEdge, c[1] * halfEdge, 0));
        normals.append(OSGVec3f(0, 0, 1));
    }
    // Two counter-clockwise triangles share the diagonal from corner 0 to corner 2, a winding that
    // agrees with the +Z normals.
    for (unsigned short i : {0, 1, 2, 0, 2, 3})
        indices.append(i);
    CCreateGLTFObj::BeginMesh_Shader(mesh);
    CCreateGLTFObj::CreateSubMesh_ShaderEx(positions, normals, Vec2fArray(), indices, AttributeArrays(), AcGePoint3d(),
                                           material, AcGeMatrix3d());
    // The bounds reach 0.01 to either side of the flat square, so the box has some depth.
    CCreateGLTFObj::EndMesh_Shader(AcGePoint3d(-halfEdge, -halfEdge, -0.01), AcGePoint3d(halfEdge, halfEdge, 0.01));
}

AcGeMatrix3d Translation(double x, double y, double z)
{
    AcGeMatrix3d matrix;
    matrix.entry[0][3] = x;
    matrix.entry[1][3] = y;
    matrix.entry[2][3] = z;
    return matrix;
}

} // namespace vexabench
