// Sub-meshes from separate position, normal and texture-coordinate arrays:
// one buffer per component, dense source numbers, attribute streams on the
// texture-coordinate sets their records choose, and optionally per-instance
// streams and a transform of the positions. Shared by the split-array, the
// point-cloud, the line-list and the instanced sub-mesh operations.
#pragma once

#include "VexaOgreAppGLTF/Records.h"

#include <OgreRenderOperation.h>

struct SplitArrays {
    const Vec3fArray& positions;
    const Vec3fArray& normals;
    // Null where the operation takes no texture coordinates.
    const Vec2fArray* uvs = nullptr;
    // Null for a point list and for a line list of vertex pairs.
    const IndexArray* indices = nullptr;
    const AttributeArrays& vertexAttributes;
    // Null where the operation takes no per-instance attributes.
    const AttributeArrays* instanceAttributes = nullptr;
    // Null: positions are stored as passed.
    const AcGeMatrix3d* positionTransform = nullptr;
    Ogre::RenderOperation::OperationType operation = Ogre::RenderOperation::OT_TRIANGLE_LIST;
};

// Adds the sub-mesh to the current builder's mesh. False, with nothing
// created, when there is no current builder with a mesh, no position, or,
// for an indexed list, no whole triangle (line) or an index past the
// vertices; a line list without indices needs two vertices at least.
bool AddSplitArraySubMesh(const SplitArrays& arrays, const CString& materialName);
