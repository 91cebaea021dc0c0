// Pieces the glTF 2.0 examples and fixtures share.
#pragma once

#include "Document2.h"
#include "Shapes.h"

namespace examples {

constexpr int kTriangles = 4;

// A primitive of `geometry` (positions, normals, and texture coordinates
// when `uvs`), 16-bit indices.
Json Primitive(Document2& doc, const Geometry& geometry, int material, bool uvs);

// An orthographic camera looking down -Z from z = 10, showing
// [-xmag, xmag] x [-ymag, ymag].
void AddFrontCamera(Document2& doc, Json& sceneNodes, double xmag, double ymag);

void AddScene(Document2& doc, const Json& nodes);

// The square from (-1, -1) to (1, 1) at z = 0, facing +Z.
Geometry Quad();

} // namespace examples
