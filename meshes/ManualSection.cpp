/*
 * Checks a triangle-list section and writes it into a manual object. WriteManualSection checks
 * nothing itself, so IsSoundSection has to accept the same arrays and base point first. Both take
 * positions from StoredCoordinate, so the value tested is the value stored.
 */
#include "meshes/ManualSection.h"

#include "frame/EngineString.h"
#include "frame/FiniteValues.h"
#include "meshes/TriangleIndices.h"

#include <OgreManualObject.h>
#include <OgreResourceGroupManager.h>

namespace {

// Record + base point, summed in double precision, stored as a float.
float StoredCoordinate(double relative, double base)
{
    // Narrowing comes after the sum: 100000000.5 with base -100000000 gives 0.5, whereas a float
    // made of the first number alone would already have lost the half.
    return static_cast<float>(relative + base);
}

bool HasFinitePosition(const GLTFUtils::PositionData& vertex, const AcGePoint3d& base)
{
    return IsFinite(Ogre::Vector3(StoredCoordinate(vertex.position.x, base.x),
                                  StoredCoordinate(vertex.position.y, base.y),
                                  StoredCoordinate(vertex.position.z, base.z)));
}

void WriteVertex(Ogre::ManualObject* object, const GLTFUtils::PositionData& vertex, const AcGePoint3d& base)
{
    // The position has to come first: it starts a new vertex, and the normal and texture
    // coordinate that follow belong to it.
    object->position(StoredCoordinate(vertex.position.x, base.x), StoredCoordinate(vertex.position.y, base.y),
                     StoredCoordinate(vertex.position.z, base.z));
    object->normal(static_cast<float>(vertex.normal.x), static_cast<float>(vertex.normal.y),
                   static_cast<float>(vertex.normal.z));
    object->textureCoord(static_cast<float>(vertex.uv.x), static_cast<float>(vertex.uv.y));
}

} // namespace

bool IsSoundSection(const PositionDataArray& vertices, const IndexArray& indices, const AcGePoint3d& basePoint)
{
    // A trailing index is never read, so it is not checked either.
    const std::size_t vertexCount = static_cast<std::size_t>(vertices.length());
    if (!IndicesWithinVertices(indices, WholeTriangleIndexCount(indices), vertexCount))
        return false;
    for (int i = 0; i < vertices.length(); ++i)
        if (!HasFinitePosition(vertices[i], basePoint))
            return false;
    return true;
}

void WriteManualSection(Ogre::ManualObject* object, const PositionDataArray& vertices, const IndexArray& indices,
                        const AcGePoint3d& basePoint, const CString& materialName)
{
    // Each section has its own vertices, so the indices count from 0 here even if the object
    // already holds other sections.
    object->begin(ToEngine(materialName), Ogre::RenderOperation::OT_TRIANGLE_LIST,
                  Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    for (int i = 0; i < vertices.length(); ++i)
        WriteVertex(object, vertices[i], basePoint);
    // With 7 indices k takes the values 0 and 3, and index 6 is left out.
    for (int k = 0; k + 2 < indices.length(); k += 3)
        object->triangle(indices[k], indices[k + 1], indices[k + 2]);
    object->end();
}
