// A triangle-list sub-mesh from vertex records: one interleaved buffer of
// position, normal and texture coordinate, plus one attribute stream per
// extra attribute on texture-coordinate set (position in the array + 1).
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "shadermesh/AttributeStream.h"
#include "shadermesh/SubMeshAssembly.h"

#include <OgreVertexIndexData.h>

namespace {

void DeclareInterleavedVertex(Ogre::VertexDeclaration& declaration)
{
    declaration.addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION, 0);
    declaration.addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_NORMAL, 0);
    declaration.addElement(0, 24, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);
}

void WriteInterleavedVertices(const PositionDataArray& vertices, Ogre::HardwareVertexBuffer& buffer)
{
    auto* out = static_cast<float*>(buffer.lock(Ogre::HardwareBuffer::HBL_DISCARD));
    for (int i = 0; i < vertices.length(); ++i) {
        const GLTFUtils::PositionData& v = vertices[i];
        *out++ = static_cast<float>(v.position.x);
        *out++ = static_cast<float>(v.position.y);
        *out++ = static_cast<float>(v.position.z);
        *out++ = static_cast<float>(v.normal.x);
        *out++ = static_cast<float>(v.normal.y);
        *out++ = static_cast<float>(v.normal.z);
        *out++ = static_cast<float>(v.uv.x);
        *out++ = static_cast<float>(v.uv.y);
    }
    buffer.unlock();
}

// Attribute i is read on texture-coordinate set i + 1 whatever the arrays
// before it hold. Sources are numbered densely in order, since the engine
// refuses to load a mesh whose bindings leave a source number out; an array
// of the wrong length gets neither a declaration nor a buffer, so no
// declared element reads an unbound source.
bool HasStream(const VertexElementArray& records, std::size_t vertexCount)
{
    return !records.empty() && records.size() == vertexCount;
}

void AddAttributeStreams(const AttributeArrays& attributes, std::size_t vertexCount, Ogre::VertexData& data)
{
    unsigned short source = 1;
    for (int i = 0; i < attributes.length(); ++i) {
        const VertexElementArray& records = attributes[i];
        if (!HasStream(records, vertexCount))
            continue;
        const unsigned short set = static_cast<unsigned short>(i + 1);
        data.vertexDeclaration->addElement(source, 0, AttributeLayoutOf(records).declared,
                                           Ogre::VES_TEXTURE_COORDINATES, set);
        data.vertexBufferBinding->setBinding(source, WriteAttributeStream(records, vertexCount, false));
        ++source;
    }
}

} // namespace

bool CCreateGLTFObj::CreateSubMesh_Shader(const PositionDataArray& vertices, const IndexArray& indices,
                                          const AttributeArrays& attributes, const AcGePoint3d& /*basePoint*/,
                                          const CString& materialName)
{
    CShaderMeshBuilder* builder = CurrentBuilderWithMesh();
    if (!builder)
        return false;
    const std::size_t vertexCount = static_cast<std::size_t>(vertices.length());
    const std::size_t indexCount = WholeTriangleIndexCount(indices);
    // No vertex buffer can be made of zero vertices.
    if (vertexCount == 0 || !TrianglesWithinVertices(indices, indexCount, vertexCount))
        return false;

    Ogre::SubMesh* subMesh = OpenSubMesh(*builder, vertexCount, materialName);
    Ogre::VertexData& data = *subMesh->vertexData;
    DeclareInterleavedVertex(*data.vertexDeclaration);

    builder->vertexBuffer = NewStaticVertexBuffer(data.vertexDeclaration->getVertexSize(0), vertexCount);
    WriteInterleavedVertices(vertices, *builder->vertexBuffer);
    data.vertexBufferBinding->setBinding(0, builder->vertexBuffer);

    AddAttributeStreams(attributes, vertexCount, data);
    FillIndexBuffer(*builder, *subMesh, indices, indexCount);
    builder->subMeshes.push_back(subMesh);
    return true;
}
