// The vertex streams of one glTF 2.0 primitive, decoded to floats: read
// from its accessors (or from its Draco data), morphed by the weights in
// effect, and completed where the format asks the viewer to fill in: flat
// normals for triangles without normals, tangents for normal-mapped
// surfaces, an opaque alpha for RGB vertex colours.
#pragma once

#include "AccessorData.h"

#include <tiny_gltf.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gltf2 {

struct VertexStreams {
    std::vector<float> positions; // 3 per vertex
    std::vector<float> normals;   // 3 per vertex, or empty
    std::vector<float> tangents;  // 4 per vertex (w: handedness), or empty
    std::vector<float> colours;   // 4 per vertex, or empty
    std::map<int, std::vector<float>> uvs; // by texture coordinate set, 2 per vertex
    // Sets that read the same accessor as an earlier one, decoded once: the
    // set whose values they are (in `uvs`).
    std::map<int, int> uvAliases;
    std::vector<float> joints;    // 4 per vertex (joint numbers as floats), or empty
    std::vector<float> weights;   // 4 per vertex, or empty
    std::vector<std::uint32_t> indices;
    bool indexed = false;
    int mode = TINYGLTF_MODE_TRIANGLES;
    // Streams read from an accessor and left as read, by semantic
    // ("POSITION", "TEXCOORD_1", "INDICES"): a key naming the accessor and
    // how it was read, the same for every primitive that reads it so.
    std::map<std::string, std::string> sources;

    size_t VertexCount() const { return positions.size() / 3; }
    // The set in `uvs` that holds the values of `set`.
    int UvSetHolding(int set) const
    {
        const auto alias = uvAliases.find(set);
        return alias == uvAliases.end() ? set : alias->second;
    }
    bool Triangles() const
    {
        return mode == TINYGLTF_MODE_TRIANGLES || mode == TINYGLTF_MODE_TRIANGLE_STRIP ||
               mode == TINYGLTF_MODE_TRIANGLE_FAN;
    }
};

// n for "TEXCOORD_n", else -1.
int TexCoordSet(const std::string& semantic);

// `weights`: the morph weights in effect (the node's, else the mesh's).
// The streams are held against `allowance` before they are decoded.
VertexStreams ReadPrimitive(const tinygltf::Model& document, const tinygltf::Primitive& primitive,
                            const std::vector<double>& weights, const std::string& file, const std::string& who,
                            DecodeAllowance* allowance = nullptr);

// Triangles become an indexed list; without normals they get flat ones
// (each corner its own vertex). Tangents are made from the texture
// coordinates of `uvSet` when `wantTangents` and there are none.
void CompleteStreams(VertexStreams& streams, bool wantTangents, int uvSet);

} // namespace gltf2
