// The library's operations, called by the host on its rendering thread.
// Resources are addressed by name and owned by OGRE's managers; scene objects
// live on layer and object nodes of the host's scene manager.
//
// Every declaration carries one line of contract: what it answers for bad
// input or without a context (no scene manager handed over), and whether
// the engine's exceptions pass through to the caller ("exceptions pass") or
// are caught. Where exceptions pass, what was done before stays done. A name
// that exists already is success and leaves the resource unchanged.
#pragma once

#include "Records.h"

class VX_API CCreateGLTFObj {
public:
    CCreateGLTFObj();
    ~CCreateGLTFObj();
    CCreateGLTFObj& operator=(const CCreateGLTFObj& other);

    // --- Module frame --------------------------------------------------
    // Forwards to the root singleton's render system; nothing without one. Exceptions pass.
    static void RegisterThread();
    // Forwards to the root singleton's render system; nothing without one. Exceptions pass.
    static void UnRegisterThread();
    // Forwards to the root singleton's render system; nothing without one. Exceptions pass.
    static void preExtraThreadsStarted();
    // Forwards to the root singleton's render system; nothing without one. Exceptions pass.
    static void postExtraThreadsStarted();
    // Empty without a root or render system in the context; never throws.
    static CString GetCurRenderSystemName();
    // Sets the program manager's microcode-cache switch; nothing without one. Exceptions pass.
    static void SetSaveMicrocodesToCache(bool save);

    // --- Textures ------------------------------------------------------
    // Encoded image bytes; the codec is chosen by the leading bytes.
    // False for null data or bytes no codec reads or the library refuses; every exception is caught (false).
    static bool CreateTexture(const CString& name, void* data, unsigned int size, int numMipmaps);
    // Raw pixels of an OGRE pixel format with numMipmaps smaller levels.
    // False for null data or a buffer shorter than its levels; every exception is caught (false).
    static bool CreateTexture(const CString& name, void* data, unsigned int size, int width, int height,
                              int format, int numMipmaps);
    // An Ogre::Image made by ImageToMipmap(void*, unsigned int, void*&).
    // False for a null image; every exception is caught (false).
    static bool CreateTexture(const CString& name, void* image);
    // True, also for an unknown name; false only when the engine throws (caught).
    static bool DestoryTexture(const CString& name);
    // Whether the texture manager has the name; never throws.
    static bool IsTextureExists(const CString& name);
    // Library-made mip chain of up to five levels.
    // False for null data or bytes no codec reads; decoding exceptions pass, an upload failure is false.
    static bool CreateTextureEx(const CString& name, void* data, unsigned int size);
    // Width limited to maxWidth, height scaled in proportion.
    // False for null data or undecodable bytes; every exception is caught (false).
    static bool CreateTextureEx(const CString& name, void* data, unsigned int size, unsigned int maxWidth,
                                int numMipmaps);

    // --- Images --------------------------------------------------------
    // False for a source it cannot open or decode (the latter with "VX : %s"); resize and save exceptions pass.
    static bool ImageScale(const CString& source, const CString& destination, unsigned int maxWidth);
    // False for null data (totalSize 0); decoding and resizing exceptions pass. The caller frees levels with delete[].
    static bool ImageToMipmap(void* data, unsigned int size, unsigned char*& levels, unsigned int& totalSize,
                              int& width, int& height, int& format, int& levelCount);
    // False for null or undecodable data; every exception is caught. The caller frees image with DestoryImage.
    static bool ImageToMipmap(void* data, unsigned int size, void*& image);
    // Frees an image made by ImageToMipmap; nothing for null.
    static void DestoryImage(void* image);

    // --- Plain materials -----------------------------------------------
    // False only when the engine makes no material. Exceptions pass.
    static bool CreateMaterial(const CString& name);
    // False only when the engine makes no material. Exceptions pass.
    static bool CreateMaterial(const CString& name, int pointSize);
    // False only when the engine makes no material; missing textures are skipped. Exceptions pass.
    static bool CreateMaterial(const CStringArray& textureNames, const CString& name);
    // True, also for an unknown name. Exceptions pass.
    static bool DestoryMaterial(const CString& name);
    // Whether the material manager has the name; never throws.
    static bool IsMaterialExists(const CString& name);

    // --- Technique materials and programs ------------------------------
    // False when the engine makes no material or it has no pass; missing textures get the colours. Exceptions pass.
    static bool CreateMaterial(const CStringArray& textureNames, const CString& name, void* data, unsigned int size,
                               const AcArray<GLTFUtils::QKTextureData>& samplers,
                               const GLTFUtils::QKTechniqueData& technique, const GLTFUtils::QKMaterialData& material);
    // As the form above (data and size are not read). Exceptions pass.
    static bool CreateMaterial(const CStringArray& textureNames, const CString& name,
                               const AcArray<GLTFUtils::QKTextureData>& samplers,
                               const GLTFUtils::QKTechniqueData& technique, const GLTFUtils::QKMaterialData& material);
    // Beyond the host interface this class extends (an addition of this
    // library): the technique material of the forms above, reading also what
    // they leave unread as `readings` asks (GLTFUtils::eQK_MaterialReading
    // flags): both addressing modes of every sampler, the technique's own
    // blend state. With no flags it is the form above. Answers and exceptions
    // as the form above; unknown flags are ignored.
    static bool CreateMaterialEx(const CStringArray& textureNames, const CString& name,
                                 const AcArray<GLTFUtils::QKTextureData>& samplers,
                                 const GLTFUtils::QKTechniqueData& technique,
                                 const GLTFUtils::QKMaterialData& material, unsigned int readings);
    // False for a missing material or a program that does not compile; a program name the engine
    // has from elsewhere throws. Exceptions pass.
    static bool GenerateProgram(const CString& materialName, const CString& source, const CString& programName,
                                AcArray<GLTFUtils::UniformsData>& uniforms, bool isVertexProgram, bool isGLSL);
    // False for a missing material; a program name the engine knows already throws. Exceptions pass.
    static bool GenerateProgram_GLSL(const CString& materialName, const CString& source, const CString& programName,
                                     AcArray<GLTFUtils::UniformParam>& uniforms, bool isVertexProgram);
    // False for a missing material; a pass without both programs throws. Exceptions pass.
    static bool SetUniformValve(const CString& materialName, const CString& uniformName, double value);
    // False for a missing material; a pass without a vertex program throws. Exceptions pass.
    static bool SetUniformValve(const CString& materialName, const CString& uniformName,
                                const AcArray<AcGeMatrix3d>& matrices);

    // --- Immediate meshes ----------------------------------------------
    // False without a scene manager or root node, or for unsound geometry; true for an existing name. Exceptions pass.
    static bool CreateObj(const PositionDataArray& vertices, const IndexArray& indices, const AcGePoint3d& basePoint,
                          const CString& materialName, CString& objectName);
    // Without a scene manager nothing is begun. Exceptions pass.
    static void BeginMesh(const CString& meshName);
    // False outside BeginMesh/EndMesh, without a scene manager, or for unsound geometry. Exceptions pass.
    static bool CreateSubMesh(const PositionDataArray& vertices, const IndexArray& indices,
                              const AcGePoint3d& basePoint, const CString& materialName);
    // Nothing outside BeginMesh; a mesh name that exists throws and keeps the state. Exceptions pass.
    static void EndMesh();

    // --- Entities ------------------------------------------------------
    // False without a scene manager or root node, or for a transform a new node cannot take; true
    // for an existing entity. Exceptions pass.
    static bool CreateEntity(const AcGePoint3d& insertionPoint, const CString& meshName, const CString& layerPath,
                             const CString& nodeName, const AcGeMatrix3d& transform, unsigned int objectId,
                             double alpha, bool hole, CString& entityName, int instanceCount);
    // As CreateEntity; a negative objectId sets no identifier. Exceptions pass.
    static bool CreateEntityEx(const AcGePoint3d& insertionPoint, const CString& meshName, const CString& layerPath,
                               const CString& nodeName, const AcGeMatrix3d& transform, int objectId, double alpha,
                               bool hole, CString& entityName, int instanceCount);
    // False without a scene manager, or for a transform the node cannot take; true for a missing node. Exceptions pass.
    static bool UpdateEntity(const AcGePoint3d& insertionPoint, const CString& layerPath, const CString& nodeName,
                             const AcGeMatrix3d& transform);
    // As CreateEntity, then the billboard queue (also for an existing entity). Exceptions pass.
    static bool CreateBillbordEntity(const AcGePoint3d& insertionPoint, const CString& meshName,
                                     const CString& layerPath, const CString& nodeName,
                                     const AcGeMatrix3d& transform, unsigned int objectId, CString& entityName);

    // --- Mesh queries and release --------------------------------------
    // Whether the mesh manager has the name; never throws.
    static bool IsMeshExists(const CString& meshName);
    // False for an unknown mesh; every exception is caught (false).
    static bool GetMeshMaterial(const CString& meshName, CStringArray& materialNames);
    // True, also for an unknown name; the builder filed under the name goes too. Exceptions pass.
    static bool DestoryMesh(const CString& meshName);
    // False without a scene manager or for an unknown entity. Exceptions pass.
    static bool FreeEntityDrawings(const CString& entityName, bool freeMesh, bool freeMaterials);

    // --- Shader meshes -------------------------------------------------
    // A mesh name that exists throws; the new builder then holds no mesh. Exceptions pass.
    static void BeginMesh_Shader(const CString& meshName);
    // Nothing without a current builder. Exceptions pass.
    static void EndMesh_Shader(const AcGePoint3d& minimum, const AcGePoint3d& maximum);
    // False without a current builder with a mesh, or for unsound geometry. Exceptions pass.
    static bool CreateSubMesh_Shader(const PositionDataArray& vertices, const IndexArray& indices,
                                     const AttributeArrays& attributes, const AcGePoint3d& basePoint,
                                     const CString& materialName);
    // False without a current builder with a mesh, or for no positions or unsound indices. Exceptions pass.
    static bool CreateSubMesh_ShaderEx(const Vec3fArray& positions, const Vec3fArray& normals, const Vec2fArray& uvs,
                                       const IndexArray& indices, const AttributeArrays& attributes,
                                       const AcGePoint3d& basePoint, const CString& materialName,
                                       const AcGeMatrix3d& transform);
    // False without a current builder with a mesh, or for no positions. Exceptions pass.
    static bool CreatePointCloudSubMesh_Shader(const Vec3fArray& positions, const Vec3fArray& normals,
                                               const AttributeArrays& attributes, const AcGeMatrix3d& transform,
                                               const CString& materialName);
    // Beyond the host interface this class extends (an addition of this
    // library): a line-list sub-mesh laid out as a point cloud, drawn as one
    // line per two indices (odd trailing index dropped), or, with no indices,
    // per two consecutive vertices. False, with nothing created, under the
    // point cloud's conditions, for indices without a whole line or past the
    // vertices, and for fewer than two vertices without indices. Exceptions pass.
    static bool CreateLineListSubMesh_Shader(const Vec3fArray& positions, const Vec3fArray& normals,
                                             const IndexArray& indices, const AttributeArrays& attributes,
                                             const AcGeMatrix3d& transform, const CString& materialName);
    // False without a current builder with a mesh, or for no positions or unsound indices. Exceptions pass.
    static bool CreateInstanceSubMesh_Shader(const Vec3fArray& positions, const Vec3fArray& normals,
                                             const Vec2fArray& uvs, const IndexArray& indices,
                                             const AttributeArrays& vertexAttributes,
                                             const AttributeArrays& instanceAttributes,
                                             const AcGeMatrix3d& transform, const CString& materialName);

    // --- Scene teardown ------------------------------------------------
    // False without a scene manager or for a missing object node. Exceptions pass.
    static bool DestoryAllObjBySceneNode(const CString& layerPath, const CString& nodeName);
    // False without a scene manager or for a missing layer. Exceptions pass.
    static bool DestoryAllObjBySceneNode(const CString& layerPath);
    // False without a scene manager or for a missing node; true for a missing object. Exceptions pass.
    static bool DestoryAllObjBySceneNode(const CString& layerPath, const CString& nodeName,
                                         const CString& objectName);
    // False without a scene manager or for a missing layer. Exceptions pass.
    static bool DestoryAllObjBySceneNodeEx(const CString& layerPath);

    // --- Layer display state -------------------------------------------
    // False without a scene manager or for a missing layer. Exceptions pass.
    static bool SetLayerVisible(const CString& layerPath, bool visible);
    // False without a scene manager or for a missing layer. Exceptions pass.
    static bool SetLayerObjAlpha(const CString& layerPath, const CString& constantName, double alpha);
    // False without a scene manager or for a missing layer. Exceptions pass.
    static bool SetLayerObjHole(const CString& layerPath, bool hole);
    // False without a scene manager or for an unknown entity. Exceptions pass.
    static bool SetAlphaRenderQueueGroup(const CString& entityName);
    // The zero vector without a scene manager or sun light; never fails.
    static AcGeVector3d LightSunDirection();
};
