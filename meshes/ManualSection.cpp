#include "meshes/ManualSection.h"

#include "frame/EngineString.h"

#include <OgreManualObject.h>
#include <OgreResourceGroupManager.h>

namespace {

void WriteVertex(Ogre::ManualObject* object, const GLTFUtils::PositionData& vertex, const AcGePoint3d& base)
{
    object->position(static_cast<float>(vertex.position.x + base.x), static_cast<float>(vertex.position.y + base.y),
                     static_cast<float>(vertex.position.z + base.z));
    object->normal(static_cast<float>(vertex.normal.x), static_cast<float>(vertex.normal.y),
                   static_cast<float>(vertex.normal.z));
    object->textureCoord(static_cast<float>(vertex.uv.x), static_cast<float>(vertex.uv.y));
}

} // namespace

void WriteManualSection(Ogre::ManualObject* object, const PositionDataArray& vertices, const IndexArray& indices,
                        const AcGePoint3d& basePoint, const CString& materialName)
{
    object->begin(ToEngine(materialName), Ogre::RenderOperation::OT_TRIANGLE_LIST,
                  Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    for (int i = 0; i < vertices.length(); ++i)
        WriteVertex(object, vertices[i], basePoint);
    for (int k = 0; k + 2 < indices.length(); k += 3)
        object->triangle(indices[k], indices[k + 1], indices[k + 2]);
    object->end();
}
