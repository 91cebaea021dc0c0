// The steps every shader sub-mesh operation shares: finding the builder,
// making static vertex buffers, opening a sub-mesh, and checking and filling
// its triangle indices. Each operation files its sub-mesh with the builder
// itself, once the sub-mesh is complete.
#pragma once

#include "VexaOgreAppGLTF/Records.h"
#include "meshes/TriangleIndices.h"
#include "shadermesh/ShaderMeshBuilder.h"

#include <OgreSubMesh.h>

#include <cstddef>

// A vertex buffer of `count` vertices of `vertexSize` bytes that the library
// writes once and the GPU only reads.
Ogre::HardwareVertexBufferSharedPtr NewStaticVertexBuffer(std::size_t vertexSize, std::size_t count);

// The current builder when it holds a mesh; null otherwise.
CShaderMeshBuilder* CurrentBuilderWithMesh();

// Whether the indices make at least one whole triangle and the first
// `count` of them all name one of `vertexCount` vertices.
bool TrianglesWithinVertices(const IndexArray& indices, std::size_t count, std::size_t vertexCount);

// A new sub-mesh of the builder's mesh with its own vertex data of
// `vertexCount` vertices, drawn with the named material.
Ogre::SubMesh* OpenSubMesh(CShaderMeshBuilder& builder, std::size_t vertexCount, const CString& materialName);

// Copies the first `count` indices into a new 16-bit index buffer of the
// sub-mesh, which also becomes the builder's latest index buffer.
void FillIndexBuffer(CShaderMeshBuilder& builder, Ogre::SubMesh& subMesh, const IndexArray& indices,
                     std::size_t count);
