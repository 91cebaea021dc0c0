/*
 * Reads a primitive into VertexStreams, flat arrays with one entry per vertex, and completes them
 * for drawing. ReadPrimitive loads from accessors or from Draco, checks the indices and then adds
 * the morph targets; CompleteStreams, called afterwards, turns strips and fans into triangle lists
 * and makes missing normals and tangents. The `sources` map ties the two together: it records
 * which accessor a stream was read from, unchanged. Any step that edits a stream has to erase its
 * entry, or the writer would hand out an accessor with the unedited data.
 */
#include "Geometry.h"

#include "AccessorData.h"
#include "Draco.h"

#include "gltf/LoadError.h"

#include <algorithm>
#include <cmath>

namespace gltf2 {

namespace {

using gltf::LoadError;

// The attribute's floats with exactly `components` per vertex (missing
// components filled with `fill`, extra ones dropped), checked against the
// vertex count.
std::vector<float> Resize(const FloatData& data, int components, float fill)
{
    if (data.components == components)
        return data.values;
    const size_t count = data.Count();
    std::vector<float> out(count * size_t(components), fill);
    for (size_t v = 0; v < count; ++v)
        for (int c = 0; c < std::min(components, data.components); ++c)
            out[v * size_t(components) + size_t(c)] = data.values[v * size_t(data.components) + size_t(c)];
    return out;
}

// Where a stream read as it lies comes from.
std::string SourceKey(int accessor, int components, float fill)
{
    // Width and fill belong in the key because one accessor read as three floats and as four gives
    // two different arrays.
    return std::to_string(accessor) + "/" + std::to_string(components) + "/" + std::to_string(fill);
}

void ReadAttribute(const tinygltf::Model& document, const std::map<std::string, int>& attributes, const char* name,
                   int components, float fill, std::vector<float>& out, size_t vertices, const std::string& file,
                   const std::string& who, DecodeAllowance* allowance = nullptr,
                   std::map<std::string, std::string>* sources = nullptr)
{
    const auto found = attributes.find(name);
    if (found == attributes.end())
        return;
    // Morph targets pass no map, since their deltas are added to a stream and never written
    // themselves.
    if (sources)
        (*sources)[name] = SourceKey(found->second, components, fill);
    const FloatData data = ReadAccessorFloats(document, found->second, file, allowance);
    // SIZE_MAX means that the count is not known yet, as for POSITION, which sets it for the
    // others.
    if (vertices != SIZE_MAX && data.Count() != vertices)
        throw LoadError(file, who + ": attribute " + name + " has " + std::to_string(data.Count()) +
                                  " elements but POSITION has " + std::to_string(vertices));
    out = Resize(data, components, fill);
}

// The two strides may differ: a tangent delta has three components and its target four, so the
// fourth, the sign, stays as it is. `delta` must cover as many vertices as `target`.
void AddScaled(std::vector<float>& target, const std::vector<float>& delta, int targetComponents, int deltaComponents,
               float weight)
{
    const size_t count = target.size() / size_t(targetComponents);
    for (size_t v = 0; v < count; ++v)
        for (int c = 0; c < deltaComponents; ++c)
            target[v * size_t(targetComponents) + size_t(c)] += weight * delta[v * size_t(deltaComponents) + size_t(c)];
}

void ApplyMorphTargets(const tinygltf::Model& document, const tinygltf::Primitive& primitive,
                       const std::vector<double>& weights, VertexStreams& s, const std::string& file,
                       const std::string& who, DecodeAllowance* allowance)
{
    const size_t vertices = s.VertexCount();
    // A target without a weight counts as 0, and surplus weights are ignored.
    for (size_t t = 0; t < primitive.targets.size() && t < weights.size(); ++t) {
        const float weight = float(weights[t]);
        // Besides saving work, this leaves the sources in place, so a primitive at rest still
        // shares its accessors.
        if (weight == 0.0f)
            continue;
        const std::string target = who + " morph target " + std::to_string(t);
        // What the target does not move stays as read, shared with every
        // other conversion of the primitive.
        for (const char* moved : {"POSITION", "NORMAL", "TANGENT"})
            if (primitive.targets[t].count(moved))
                s.sources.erase(moved);
        std::vector<float> delta;
        ReadAttribute(document, primitive.targets[t], "POSITION", 3, 0, delta, vertices, file, target, allowance);
        if (!delta.empty())
            AddScaled(s.positions, delta, 3, 3, weight);
        // ReadAttribute leaves its output alone when the attribute is missing, so without this the
        // position deltas would be added to the normals.
        delta.clear();
        ReadAttribute(document, primitive.targets[t], "NORMAL", 3, 0, delta, vertices, file, target, allowance);
        // Without base normals there is nothing to add to; CompleteStreams later derives flat ones
        // from the positions as moved here.
        if (!delta.empty() && !s.normals.empty())
            AddScaled(s.normals, delta, 3, 3, weight);
        delta.clear();
        ReadAttribute(document, primitive.targets[t], "TANGENT", 3, 0, delta, vertices, file, target, allowance);
        if (!delta.empty() && !s.tangents.empty())
            AddScaled(s.tangents, delta, 4, 3, weight);
    }
}

std::vector<std::uint32_t> TriangleList(const VertexStreams& s)
{
    std::vector<std::uint32_t> corners = s.indices;
    // Without indices the vertices are the corners in their own order: 0, 1, 2 and so on.
    if (!s.indexed) {
        corners.resize(s.VertexCount());
        for (size_t i = 0; i < corners.size(); ++i)
            corners[i] = std::uint32_t(i);
    }
    if (s.mode == TINYGLTF_MODE_TRIANGLES) {
        // Cuts off an unfinished triangle at the end: 8 corners become 6.
        corners.resize(corners.size() / 3 * 3);
        return corners;
    }
    std::vector<std::uint32_t> out;
    // Corners 0 1 2 3 give 0 1 2 and 0 2 3 as a fan. As a strip they give 0 1 2 and 2 1 3: every
    // second triangle has its first two corners swapped so that all face the same way. Fewer than
    // three corners give an empty list.
    for (size_t i = 2; i < corners.size(); ++i) {
        if (s.mode == TINYGLTF_MODE_TRIANGLE_FAN)
            out.insert(out.end(), {corners[0], corners[i - 1], corners[i]});
        else if (i % 2 == 0)
            out.insert(out.end(), {corners[i - 2], corners[i - 1], corners[i]});
        else
            out.insert(out.end(), {corners[i - 1], corners[i - 2], corners[i]});
    }
    return out;
}

// Each listed corner becomes a vertex of its own.
void Unweld(VertexStreams& s)
{
    // Copies the values in corner order, so indices 0 1 2 2 1 3 turn four vertices into six. An
    // absent stream stays absent.
    auto expand = [&s](std::vector<float>& values, size_t components) {
        if (values.empty())
            return;
        std::vector<float> out;
        out.reserve(s.indices.size() * components);
        for (std::uint32_t v : s.indices)
            out.insert(out.end(), values.begin() + long(v * components), values.begin() + long((v + 1) * components));
        values.swap(out);
    };
    expand(s.positions, 3);
    expand(s.normals, 3);
    expand(s.tangents, 4);
    expand(s.colours, 4);
    for (auto& set : s.uvs)
        expand(set.second, 2);
    expand(s.joints, 4);
    expand(s.weights, 4);
    // Only now may the indices change, as each expand above reads the old ones.
    for (size_t i = 0; i < s.indices.size(); ++i)
        s.indices[i] = std::uint32_t(i);
    // Every stream now differs from its accessor, the indices too.
    s.sources.clear();
}

struct V3 {
    float x, y, z;
};
V3 Sub(const float* a, const float* b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
V3 Cross(V3 a, V3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
V3 Normalised(V3 a, V3 fallback)
{
    const float length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    // A vector of almost no length has no usable direction, and dividing by it would give
    // infinities or NaN, so the fallback is taken.
    return length > 1e-20f ? V3{a.x / length, a.y / length, a.z / length} : fallback;
}

// Gives each triangle's corners the normal of its plane. The indices must already be a triangle
// list within range, because Unweld uses them to address the streams.
void FlatNormals(VertexStreams& s)
{
    Unweld(s);
    s.normals.assign(s.positions.size(), 0.0f);
    for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
        // After Unweld, vertices t, t + 1 and t + 2 are the corners of one triangle, so the
        // indices need not be looked up. Corners (0,0,0), (1,0,0) and (0,1,0) give the normal
        // (0,0,1); a triangle without area gets that same direction as its fallback.
        const float* p = s.positions.data() + t * 3;
        const V3 n = Normalised(Cross(Sub(p + 3, p), Sub(p + 6, p)), V3{0, 0, 1});
        for (size_t c = 0; c < 3; ++c) {
            s.normals[(t + c) * 3] = n.x;
            s.normals[(t + c) * 3 + 1] = n.y;
            s.normals[(t + c) * 3 + 2] = n.z;
        }
    }
}

// Per-vertex tangents from the texture coordinates' directions over each
// triangle, made perpendicular to the normal.
void MakeTangents(VertexStreams& s, const std::vector<float>& uv)
{
    // Relies on a triangle list, one normal per vertex and two `uv` floats per vertex; none of
    // this is checked here.
    const size_t vertices = s.VertexCount();
    std::vector<float> tan(vertices * 3, 0.0f), bitan(vertices * 3, 0.0f);
    for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
        const std::uint32_t i[3] = {s.indices[t], s.indices[t + 1], s.indices[t + 2]};
        const V3 e1 = Sub(&s.positions[i[1] * 3], &s.positions[i[0] * 3]);
        const V3 e2 = Sub(&s.positions[i[2] * 3], &s.positions[i[0] * 3]);
        const float du1 = uv[i[1] * 2] - uv[i[0] * 2], dv1 = uv[i[1] * 2 + 1] - uv[i[0] * 2 + 1];
        const float du2 = uv[i[2] * 2] - uv[i[0] * 2], dv2 = uv[i[2] * 2 + 1] - uv[i[0] * 2 + 1];
        // Twice the signed area of the triangle in texture space. At zero the coordinates give no
        // direction, so the triangle adds nothing to its vertices.
        const float det = du1 * dv2 - du2 * dv1;
        if (std::fabs(det) < 1e-20f)
            continue;
        const float r = 1.0f / det;
        const V3 sdir{(e1.x * dv2 - e2.x * dv1) * r, (e1.y * dv2 - e2.y * dv1) * r, (e1.z * dv2 - e2.z * dv1) * r};
        const V3 tdir{(e2.x * du1 - e1.x * du2) * r, (e2.y * du1 - e1.y * du2) * r, (e2.z * du1 - e1.z * du2) * r};
        for (std::uint32_t v : i) {
            // Triangles that share a vertex add up here. The length of the sum does not matter,
            // since it is normalised below.
            tan[v * 3] += sdir.x, tan[v * 3 + 1] += sdir.y, tan[v * 3 + 2] += sdir.z;
            bitan[v * 3] += tdir.x, bitan[v * 3 + 1] += tdir.y, bitan[v * 3 + 2] += tdir.z;
        }
    }
    s.tangents.assign(vertices * 4, 0.0f);
    for (size_t v = 0; v < vertices; ++v) {
        const V3 n{s.normals[v * 3], s.normals[v * 3 + 1], s.normals[v * 3 + 2]};
        V3 t{tan[v * 3], tan[v * 3 + 1], tan[v * 3 + 2]};
        const float d = n.x * t.x + n.y * t.y + n.z * t.z;
        // Taking away the part along the normal leaves the perpendicular rest. If nothing is left,
        // any perpendicular will do: the normal is crossed with X, or with Y when it lies close to
        // X, as the product would otherwise nearly vanish. The normal (0,0,1) gives (0,1,0). The
        // last fallback serves a normal that is itself zero.
        t = Normalised(V3{t.x - n.x * d, t.y - n.y * d, t.z - n.z * d},
                       Normalised(Cross(n, std::fabs(n.x) < 0.9f ? V3{1, 0, 0} : V3{0, 1, 0}), V3{1, 0, 0}));
        const V3 b{bitan[v * 3], bitan[v * 3 + 1], bitan[v * 3 + 2]};
        const V3 c = Cross(n, t);
        // The sign records whether the texture is mirrored. With normal (0,0,1), tangent (-1,0,0)
        // and summed bitangent (0,1,0), the cross product is (0,-1,0), the dot product -1, and so
        // the sign is -1.
        const float handedness = c.x * b.x + c.y * b.y + c.z * b.z < 0.0f ? -1.0f : 1.0f;
        s.tangents[v * 4] = t.x, s.tangents[v * 4 + 1] = t.y, s.tangents[v * 4 + 2] = t.z;
        s.tangents[v * 4 + 3] = handedness;
    }
}

// Unweld and MakeTangents address arrays by index without checks of their own, so this has to run
// before them. Without indices there is nothing to test.
void CheckIndices(const VertexStreams& s, const std::string& file, const std::string& who)
{
    const size_t vertices = s.VertexCount();
    for (std::uint32_t i : s.indices)
        if (i >= vertices)
            throw LoadError(file, who + ": index " + std::to_string(i) + " is beyond its " + std::to_string(vertices) +
                                      " vertices");
}

} // namespace

int TexCoordSet(const std::string& semantic)
{
    static const std::string prefix = "TEXCOORD_";
    // "TEXCOORD_12" has 11 - 9 = 2 digits. The min keeps a name shorter than the prefix from
    // wrapping below zero.
    const size_t digits = semantic.size() - std::min(semantic.size(), prefix.size());
    // The limit of three digits keeps std::stoi within range, and -1 marks any other semantic.
    if (semantic.compare(0, prefix.size(), prefix) != 0 || digits == 0 || digits > 3 ||
        semantic.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
        return -1;
    return std::stoi(semantic.substr(prefix.size()));
}

VertexStreams ReadPrimitive(const tinygltf::Model& document, const tinygltf::Primitive& primitive,
                            const std::vector<double>& weights, const std::string& file, const std::string& who,
                            DecodeAllowance* allowance)
{
    VertexStreams s;
    // A negative mode means that the document gives none, for which glTF prescribes triangles.
    s.mode = primitive.mode < 0 ? TINYGLTF_MODE_TRIANGLES : primitive.mode;
    if (s.mode > TINYGLTF_MODE_TRIANGLE_FAN)
        throw LoadError(file, who + " has an unknown mode " + std::to_string(s.mode));
    if (primitive.extensions.count("KHR_draco_mesh_compression")) {
        s = DecodeDracoPrimitive(document, primitive, file, who);
        // Set again because the decoder's result replaced the whole struct, mode included.
        s.mode = primitive.mode < 0 ? TINYGLTF_MODE_TRIANGLES : primitive.mode;
    } else {
        const auto position = primitive.attributes.find("POSITION");
        if (position == primitive.attributes.end())
            throw LoadError(file, who + " has no POSITION attribute");
        auto read = [&](const char* name, int components, float fill, std::vector<float>& out, size_t vertices) {
            ReadAttribute(document, primitive.attributes, name, components, fill, out, vertices, file, who, allowance,
                          &s.sources);
        };
        // Read first, as its count is what the other attributes are checked against.
        read("POSITION", 3, 0, s.positions, SIZE_MAX);
        const size_t vertices = s.VertexCount();
        read("NORMAL", 3, 0, s.normals, vertices);
        read("TANGENT", 4, 1, s.tangents, vertices);
        read("COLOR_0", 4, 1, s.colours, vertices);
        std::map<int, int> firstSetOf; // by accessor
        for (const auto& attribute : primitive.attributes) {
            const int set = TexCoordSet(attribute.first);
            if (set < 0)
                continue;
            // Sets on one accessor are decoded once: if TEXCOORD_0 and TEXCOORD_1 both name
            // accessor 7, set 1 only records that set 0 holds its data.
            const auto [first, isNew] = firstSetOf.emplace(attribute.second, set);
            if (isNew)
                read(attribute.first.c_str(), 2, 0, s.uvs[set], vertices);
            else
                s.uvAliases[set] = first->second;
        }
        read("JOINTS_0", 4, 0, s.joints, vertices);
        read("WEIGHTS_0", 4, 0, s.weights, vertices);
        if (primitive.indices >= 0) {
            // Charged before decoding, so that an oversized count is met before memory is taken
            // for it. Decoded indices take 4 bytes each whatever their stored width: 100000 of
            // them count as 400000.
            if (allowance && size_t(primitive.indices) < document.accessors.size())
                allowance->Hold(std::uint64_t(document.accessors[size_t(primitive.indices)].count) * 4,
                                "accessor " + std::to_string(primitive.indices) + " (indices, decoded)");
            s.indices = ReadAccessorIndices(document, primitive.indices, file);
            s.indexed = true;
            s.sources["INDICES"] = std::to_string(primitive.indices);
        }
    }
    CheckIndices(s, file, who);
    ApplyMorphTargets(document, primitive, weights, s, file, who, allowance);
    return s;
}

void CompleteStreams(VertexStreams& s, bool wantTangents, int uvSet)
{
    // Points and lines pass through as read, without generated normals or tangents.
    if (!s.Triangles())
        return;
    // A list of whole triangles is the index accessor as read; anything
    // else is made here, for this primitive.
    if (!s.indexed || s.mode != TINYGLTF_MODE_TRIANGLES || s.indices.size() % 3 != 0)
        s.sources.erase("INDICES");
    // TriangleList reads the old mode and the old indexed flag, so these may be overwritten only
    // after it.
    s.indices = TriangleList(s);
    s.indexed = true;
    s.mode = TINYGLTF_MODE_TRIANGLES;
    if (s.normals.empty()) {
        // Needs the triangle list made above, and changes the vertex count, so tangents can only
        // be made after it.
        FlatNormals(s);
        s.tangents.clear(); // given per welded vertex; made anew below
    }
    // The wanted set may be an alias without data of its own, hence the detour through its holder.
    // If that set is missing or empty, no tangents are made.
    const auto uv = s.uvs.find(s.UvSetHolding(uvSet));
    if (wantTangents && s.tangents.empty() && uv != s.uvs.end() && !uv->second.empty())
        MakeTangents(s, uv->second);
}

} // namespace gltf2
