/*
 * Builds a glTF 2.0 scene that holds one sphere in two compressed forms and saves it as .glb. The
 * sphere is encoded first to a Draco bitstream, carried whole by one buffer view, then to meshopt
 * vertex and index streams, each behind a view of its own. Either way the encoded bytes land in
 * buffer 0 of a Document2, while the meshopt views also claim room in buffer 1, which has a length
 * but no data. Meshes, materials and nodes are tied together by index, so the order of the pushes
 * matters.
 */
#include "Compressed.h"

#include "Document2.h"
#include "Shapes.h"

#include <draco/compression/encode.h>
#include <draco/mesh/triangle_soup_mesh_builder.h>
#include <meshoptimizer.h>

#include <stdexcept>

namespace examples {

namespace {

constexpr int kTriangles = 4;

// The sphere as a Draco bitstream; `ids` receives the unique ids of its
// POSITION and NORMAL attributes.
std::vector<std::uint8_t> EncodeDraco(const Geometry& g, int ids[2])
{
    // The builder takes three corners per face instead of an index list, so shared vertices are
    // looked up through g.indices and handed over again for each face.
    draco::TriangleSoupMeshBuilder builder;
    const int faces = int(g.indices.size() / 3);
    builder.Start(faces);
    const int position = builder.AddAttribute(draco::GeometryAttribute::POSITION, 3, draco::DT_FLOAT32);
    const int normal = builder.AddAttribute(draco::GeometryAttribute::NORMAL, 3, draco::DT_FLOAT32);
    for (int f = 0; f < faces; ++f) {
        // c points at the three vertex numbers of face f; a vertex number times 3 is the place of
        // its x in the flat float arrays.
        const std::uint32_t* c = &g.indices[size_t(f) * 3];
        builder.SetAttributeValuesForFace(position, draco::FaceIndex(f), &g.positions[c[0] * 3], &g.positions[c[1] * 3],
                                          &g.positions[c[2] * 3]);
        builder.SetAttributeValuesForFace(normal, draco::FaceIndex(f), &g.normals[c[0] * 3], &g.normals[c[1] * 3],
                                          &g.normals[c[2] * 3]);
    }
    // Finalize gives a null pointer when it cannot build a mesh, so this must be checked before
    // the attributes are read.
    std::unique_ptr<draco::Mesh> mesh = builder.Finalize();
    if (!mesh)
        throw std::runtime_error("Draco made no mesh of the sphere");
    // The glTF extension names Draco attributes by unique id, which need not equal the index that
    // AddAttribute returned.
    ids[0] = int(mesh->attribute(position)->unique_id());
    ids[1] = int(mesh->attribute(normal)->unique_id());
    draco::Encoder encoder;
    // Quantization is lossy: 14 bits over a box 2 units wide give steps of about 2 / 16383 =
    // 0.00012.
    encoder.SetAttributeQuantization(draco::GeometryAttribute::POSITION, 14);
    encoder.SetAttributeQuantization(draco::GeometryAttribute::NORMAL, 10);
    draco::EncoderBuffer out;
    if (!encoder.EncodeMeshToBuffer(*mesh, &out).ok())
        throw std::runtime_error("Draco did not encode the sphere");
    return std::vector<std::uint8_t>(out.data(), out.data() + out.size());
}

// Positions and normals interleaved, 24 bytes a vertex.
std::vector<float> Interleaved(const Geometry& g)
{
    // Six floats a vertex: the position at byte 0 and the normal at byte 12, the offset that the
    // meshopt normal accessor uses.
    std::vector<float> out;
    for (size_t v = 0; v < g.positions.size() / 3; ++v)
        out.insert(out.end(), {g.positions[v * 3], g.positions[v * 3 + 1], g.positions[v * 3 + 2], g.normals[v * 3],
                               g.normals[v * 3 + 1], g.normals[v * 3 + 2]});
    return out;
}

// A buffer view whose bytes are a meshopt stream in buffer 0, standing in
// for `count` elements of `stride` bytes in the fallback buffer 1.
int AddMeshoptView(Document2& doc, const std::vector<std::uint8_t>& encoded, size_t count, size_t stride,
                   const char* mode, int target)
{
    const int stream = doc.AddView(encoded.data(), encoded.size(), 0);
    // This reference points into the bufferViews array, so no view may be pushed while it is in
    // use.
    Json& streamView = doc.json["bufferViews"][size_t(stream)];
    // Takes the stream's real offset before the view is overwritten below; afterwards that offset
    // is found only here.
    const Json extension = {{"buffer", 0}, {"byteOffset", streamView["byteOffset"]}, {"byteLength", encoded.size()},
                            {"byteStride", stride}, {"count", count}, {"mode", mode}};
    // The stream's own view becomes the compressed view: it lies in the
    // fallback buffer and says where its bytes really are.
    streamView = {{"buffer", 1}, {"byteOffset", doc.FallbackLength()}, {"byteLength", count * stride},
                  {"target", target}, {"extensions", {{"EXT_meshopt_compression", extension}}}};
    // Only vertex data gets a stride on the view itself; glTF allows none on index views, whose
    // element size stands in the extension.
    if (std::string(mode) == "ATTRIBUTES")
        streamView["byteStride"] = stride;
    // Must follow the use of FallbackLength above, which gives this view its start; the next view
    // then begins behind it.
    doc.GrowFallback(count * stride);
    return stream;
}

} // namespace

// Two spheres side by side: Draco on the left, meshopt on the right.
void WriteCompressedSpheres(const std::filesystem::path& path)
{
    Document2 doc;
    doc.json["extensionsUsed"] = {"KHR_draco_mesh_compression", "EXT_meshopt_compression"};
    // Required as well as used, because there is no uncompressed copy to fall back on: the Draco
    // accessors name no buffer view and buffer 1 is empty.
    doc.json["extensionsRequired"] = {"KHR_draco_mesh_compression", "EXT_meshopt_compression"};
    // Doubled before either encoder runs, so both forms have the same size and fit the bounds of
    // -1 to 1 written by hand below.
    Geometry sphere = Sphere(32, 20);
    for (float& p : sphere.positions)
        p *= 2;
    const size_t vertices = sphere.positions.size() / 3;
    doc.Push("materials", {{"name", "draco"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0.2, 0.6, 0.9, 1.0}},
                                                                        {"metallicFactor", 0.0}, {"roughnessFactor", 0.5}}}});
    doc.Push("materials", {{"name", "meshopt"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0.9, 0.5, 0.2, 1.0}},
                                                                          {"metallicFactor", 0.0}, {"roughnessFactor", 0.5}}}});

    int ids[2] = {0, 0};
    const std::vector<std::uint8_t> draco = EncodeDraco(sphere, ids);
    // Target 0 leaves the target out, since a Draco stream is neither a plain vertex nor a plain
    // index array.
    const int dracoView = doc.AddView(draco.data(), draco.size(), 0);
    const Json bounds = {{"min", {-1.0, -1.0, -1.0}}, {"max", {1.0, 1.0, 1.0}}};
    // No bufferView here: the accessor only describes what decoding the Draco stream yields.
    Json dracoPositions = {{"componentType", kFloat}, {"count", vertices}, {"type", "VEC3"}};
    dracoPositions.update(bounds);
    const int dracoPosition = doc.Push("accessors", dracoPositions);
    const int dracoNormal = doc.Push("accessors", {{"componentType", kFloat}, {"count", vertices}, {"type", "VEC3"}});
    const int dracoIndices =
        doc.Push("accessors", {{"componentType", kUnsignedShort}, {"count", sphere.indices.size()}, {"type", "SCALAR"}});
    // The outer attributes map names to accessors, while the inner ones map the same names to the
    // ids inside the Draco stream.
    const Json dracoPrimitive = {
        {"attributes", {{"POSITION", dracoPosition}, {"NORMAL", dracoNormal}}}, {"indices", dracoIndices},
        {"material", 0}, {"mode", kTriangles},
        {"extensions", {{"KHR_draco_mesh_compression",
                         {{"bufferView", dracoView}, {"attributes", {{"POSITION", ids[0]}, {"NORMAL", ids[1]}}}}}}}};
    doc.Push("meshes", {{"name", "draco"}, {"primitives", Json::array({dracoPrimitive})}});

    const std::vector<float> interleaved = Interleaved(sphere);
    // The bound is the worst-case size; the encoder returns the bytes it used, and the second
    // resize cuts the vector to that.
    std::vector<std::uint8_t> encoded(meshopt_encodeVertexBufferBound(vertices, 24));
    encoded.resize(meshopt_encodeVertexBuffer(encoded.data(), encoded.size(), interleaved.data(), vertices, 24));
    const int vertexView = AddMeshoptView(doc, encoded, vertices, 24, "ATTRIBUTES", kArrayBuffer);
    std::vector<std::uint32_t> indices = sphere.indices;
    // The vector can be reused because AddView has already copied the vertex stream into the
    // document.
    encoded.assign(meshopt_encodeIndexBufferBound(indices.size(), vertices), 0);
    encoded.resize(meshopt_encodeIndexBuffer(encoded.data(), encoded.size(), indices.data(), indices.size()));
    // Four bytes an index, which must agree with the kUnsignedInt of the accessor below.
    const int indexView = AddMeshoptView(doc, encoded, indices.size(), 4, "TRIANGLES", kElementArrayBuffer);
    Json positions = {{"bufferView", vertexView}, {"componentType", kFloat}, {"count", vertices}, {"type", "VEC3"}};
    positions.update(bounds);
    const int position = doc.Push("accessors", positions);
    const int normal = doc.Push("accessors", {{"bufferView", vertexView}, {"byteOffset", 12}, {"componentType", kFloat},
                                              {"count", vertices}, {"type", "VEC3"}});
    const int index =
        doc.Push("accessors", {{"bufferView", indexView}, {"componentType", kUnsignedInt}, {"count", indices.size()},
                               {"type", "SCALAR"}});
    const Json meshoptPrimitive = {{"attributes", {{"POSITION", position}, {"NORMAL", normal}}}, {"indices", index},
                                   {"material", 1}, {"mode", kTriangles}};
    doc.Push("meshes", {{"name", "meshopt"}, {"primitives", Json::array({meshoptPrimitive})}});

    // Braced lists are evaluated from left to right, so the Draco node is 0 and the meshopt node
    // 1. At x = -1.3 and 1.3, spheres of radius 1 leave a gap of 0.6.
    const Json nodes = {doc.Push("nodes", {{"name", "draco"}, {"mesh", 0}, {"translation", {-1.3, 0.0, 0.0}}}),
                        doc.Push("nodes", {{"name", "meshopt"}, {"mesh", 1}, {"translation", {1.3, 0.0, 0.0}}})};
    doc.Push("scenes", {{"nodes", nodes}});
    doc.json["scene"] = 0;
    doc.WriteGlb(path.string());
}

} // namespace examples
