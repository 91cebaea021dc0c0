// The library's operations, called by the host on its rendering thread.
// Resources are addressed by name and owned by OGRE's managers; scene objects
// live on layer and object nodes of the host's scene manager.
#pragma once

#include "Records.h"

class VX_API CCreateGLTFObj {
public:
    CCreateGLTFObj();
    ~CCreateGLTFObj();
    CCreateGLTFObj& operator=(const CCreateGLTFObj& other);

    // --- Module frame --------------------------------------------------
    static void RegisterThread();
    static void UnRegisterThread();
    static void preExtraThreadsStarted();
    static void postExtraThreadsStarted();
    static CString GetCurRenderSystemName();
    static void SetSaveMicrocodesToCache(bool save);

    // --- Textures ------------------------------------------------------
    // Encoded image bytes; the codec is chosen by the leading bytes.
    static bool CreateTexture(const CString& name, void* data, unsigned int size, int numMipmaps);
    // Raw pixels of an OGRE pixel format with numMipmaps smaller levels.
    static bool CreateTexture(const CString& name, void* data, unsigned int size, int width, int height,
                              int format, int numMipmaps);
    // An Ogre::Image made by ImageToMipmap(void*, unsigned int, void*&).
    static bool CreateTexture(const CString& name, void* image);
    static bool DestoryTexture(const CString& name);
    static bool IsTextureExists(const CString& name);
    // Library-made mip chain of up to five levels.
    static bool CreateTextureEx(const CString& name, void* data, unsigned int size);
    // Width limited to maxWidth, height scaled in proportion.
    static bool CreateTextureEx(const CString& name, void* data, unsigned int size, unsigned int maxWidth,
                                int numMipmaps);

    // --- Images --------------------------------------------------------
    static bool ImageScale(const CString& source, const CString& destination, unsigned int maxWidth);
    static bool ImageToMipmap(void* data, unsigned int size, unsigned char*& levels, unsigned int& totalSize,
                              int& width, int& height, int& format, int& levelCount);
    static bool ImageToMipmap(void* data, unsigned int size, void*& image);
    static void DestoryImage(void* image);

    // --- Plain materials -----------------------------------------------
    static bool CreateMaterial(const CString& name);
    static bool CreateMaterial(const CString& name, int pointSize);
    static bool CreateMaterial(const CStringArray& textureNames, const CString& name);
    static bool DestoryMaterial(const CString& name);
    static bool IsMaterialExists(const CString& name);

    // --- Technique materials and programs ------------------------------
    static bool CreateMaterial(const CStringArray& textureNames, const CString& name, void* data, unsigned int size,
                               const AcArray<GLTFUtils::QKTextureData>& samplers,
                               const GLTFUtils::QKTechniqueData& technique, const GLTFUtils::QKMaterialData& material);
    static bool CreateMaterial(const CStringArray& textureNames, const CString& name,
                               const AcArray<GLTFUtils::QKTextureData>& samplers,
                               const GLTFUtils::QKTechniqueData& technique, const GLTFUtils::QKMaterialData& material);
    static bool GenerateProgram(const CString& materialName, const CString& source, const CString& programName,
                                AcArray<GLTFUtils::UniformsData>& uniforms, bool isVertexProgram, bool isGLSL);
    static bool GenerateProgram_GLSL(const CString& materialName, const CString& source, const CString& programName,
                                     AcArray<GLTFUtils::UniformParam>& uniforms, bool isVertexProgram);
    static bool SetUniformValve(const CString& materialName, const CString& uniformName, double value);
    static bool SetUniformValve(const CString& materialName, const CString& uniformName,
                                const AcArray<AcGeMatrix3d>& matrices);

    // --- Immediate meshes ----------------------------------------------
    static bool CreateObj(const PositionDataArray& vertices, const IndexArray& indices, const AcGePoint3d& basePoint,
                          const CString& materialName, CString& objectName);
    static void BeginMesh(const CString& meshName);
    static bool CreateSubMesh(const PositionDataArray& vertices, const IndexArray& indices,
                              const AcGePoint3d& basePoint, const CString& materialName);
    static void EndMesh();

    // --- Entities ------------------------------------------------------
    static bool CreateEntity(const AcGePoint3d& insertionPoint, const CString& meshName, const CString& layerPath,
                             const CString& nodeName, const AcGeMatrix3d& transform, unsigned int objectId,
                             double alpha, bool hole, CString& entityName, int instanceCount);
    static bool CreateEntityEx(const AcGePoint3d& insertionPoint, const CString& meshName, const CString& layerPath,
                               const CString& nodeName, const AcGeMatrix3d& transform, int objectId, double alpha,
                               bool hole, CString& entityName, int instanceCount);
    static bool UpdateEntity(const AcGePoint3d& insertionPoint, const CString& layerPath, const CString& nodeName,
                             const AcGeMatrix3d& transform);
    static bool CreateBillbordEntity(const AcGePoint3d& insertionPoint, const CString& meshName,
                                     const CString& layerPath, const CString& nodeName,
                                     const AcGeMatrix3d& transform, unsigned int objectId, CString& entityName);

    // --- Mesh queries and release --------------------------------------
    static bool IsMeshExists(const CString& meshName);
    static bool GetMeshMaterial(const CString& meshName, CStringArray& materialNames);
    static bool DestoryMesh(const CString& meshName);
    static bool FreeEntityDrawings(const CString& entityName, bool freeMesh, bool freeMaterials);

    // --- Shader meshes -------------------------------------------------
    static void BeginMesh_Shader(const CString& meshName);
    static void EndMesh_Shader(const AcGePoint3d& minimum, const AcGePoint3d& maximum);
    static bool CreateSubMesh_Shader(const PositionDataArray& vertices, const IndexArray& indices,
                                     const AttributeArrays& attributes, const AcGePoint3d& basePoint,
                                     const CString& materialName);
    static bool CreateSubMesh_ShaderEx(const Vec3fArray& positions, const Vec3fArray& normals, const Vec2fArray& uvs,
                                       const IndexArray& indices, const AttributeArrays& attributes,
                                       const AcGePoint3d& basePoint, const CString& materialName,
                                       const AcGeMatrix3d& transform);
    static bool CreatePointCloudSubMesh_Shader(const Vec3fArray& positions, const Vec3fArray& normals,
                                               const AttributeArrays& attributes, const AcGeMatrix3d& transform,
                                               const CString& materialName);
    // Beyond the host interface this class extends (an addition of this
    // library): a line-list sub-mesh laid out as a point cloud, drawn as one
    // line per two indices (odd trailing index dropped), or, with no indices,
    // per two consecutive vertices. False, with nothing created, under the
    // point cloud's conditions, for indices without a whole line or past the
    // vertices, and for fewer than two vertices without indices.
    static bool CreateLineListSubMesh_Shader(const Vec3fArray& positions, const Vec3fArray& normals,
                                             const IndexArray& indices, const AttributeArrays& attributes,
                                             const AcGeMatrix3d& transform, const CString& materialName);
    static bool CreateInstanceSubMesh_Shader(const Vec3fArray& positions, const Vec3fArray& normals,
                                             const Vec2fArray& uvs, const IndexArray& indices,
                                             const AttributeArrays& vertexAttributes,
                                             const AttributeArrays& instanceAttributes,
                                             const AcGeMatrix3d& transform, const CString& materialName);

    // --- Scene teardown ------------------------------------------------
    static bool DestoryAllObjBySceneNode(const CString& layerPath, const CString& nodeName);
    static bool DestoryAllObjBySceneNode(const CString& layerPath);
    static bool DestoryAllObjBySceneNode(const CString& layerPath, const CString& nodeName,
                                         const CString& objectName);
    static bool DestoryAllObjBySceneNodeEx(const CString& layerPath);

    // --- Layer display state -------------------------------------------
    static bool SetLayerVisible(const CString& layerPath, bool visible);
    static bool SetLayerObjAlpha(const CString& layerPath, const CString& constantName, double alpha);
    static bool SetLayerObjHole(const CString& layerPath, bool hole);
    static bool SetAlphaRenderQueueGroup(const CString& entityName);
    static AcGeVector3d LightSunDirection();
};
