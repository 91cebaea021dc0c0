/*
 * Stores vertex data, a camera and a scene in a glTF 2.0 document, and returns or appends the JSON
 * that refers to them.
 */
#include "Parts2.h"

namespace examples {

Json Primitive(Document2& doc, const Geometry& geometry, int material, bool uvs)
{
    Json attributes = {{"POSITION", doc.AddFloats(geometry.positions, "VEC3")},
                       {"NORMAL", doc.AddFloats(geometry.normals, "VEC3")}};
    if (uvs)
        attributes["TEXCOORD_0"] = doc.AddFloats(geometry.uvs, "VEC2");
    return {{"attributes", attributes}, {"indices", doc.AddIndices(geometry.indices, kUnsignedShort)},
            {"material", material}, {"mode", kTriangles}};
}

void AddFrontCamera(Document2& doc, Json& sceneNodes, double xmag, double ymag)
{
    doc.Push("cameras", {{"type", "orthographic"},
                         {"orthographic", {{"xmag", xmag}, {"ymag", ymag}, {"znear", 0.1}, {"zfar", 100.0}}}});
    // Camera 0 is named outright, so this camera must be the first one pushed into the document.
    sceneNodes.push_back(doc.Push("nodes", {{"name", "front"}, {"camera", 0}, {"translation", {0.0, 0.0, 10.0}}}));
}

void AddScene(Document2& doc, const Json& nodes)
{
    doc.Push("scenes", {{"nodes", nodes}});
    doc.json["scene"] = 0;
}

Geometry Quad()
{
    Geometry g;
    g.positions = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    g.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    // v is 1 at the bottom corners and 0 at the top, as glTF counts v downwards.
    g.uvs = {0, 1, 1, 1, 1, 0, 0, 0};
    g.indices = {0, 1, 2, 0, 2, 3};
    return g;
}

} // namespace examples
