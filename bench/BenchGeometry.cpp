/*
 * Builds shared test geometry: a mesh registered once under a fixed name, and a plain translation
 * matrix.
 */
#include "BenchGeometry.h"

namespace vexabench {

const CString& TriangleMeshName()
{
    static const CString name("BenchTriangle");
    // Asks the library rather than a local flag, so repeated calls return the name without
    // building the mesh again.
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

AcGeMatrix3d Translation(double x, double y, double z)
{
    // Entries are [row][column]: the offsets go in the fourth column, and the rest keeps the
    // constructor's values.
    AcGeMatrix3d matrix;
    matrix.entry[0][3] = x;
    matrix.entry[1][3] = y;
    matrix.entry[2][3] = z;
    return matrix;
}

} // namespace vexabench
