/*
 * Converts a parsed glTF 2.0 document into the viewer's model, working through references to both.
 * Run fixes the order: checks and decoding of compressed views first, then images, samplers and
 * textures, then lights and morph weights, then the scene, and last skins and animations. Meshes
 * are not converted in a loop of their own but on request, through a callback that the scene
 * conversion is given. Each primitive is read into streams, completed if its material needs that,
 * written out as accessors and given a material. Two maps remember finished meshes and accessors
 * so that repeated requests reuse them.
 */
#include "Convert.h"

#include "Animations.h"
#include "CesiumRtc.h"
#include "Extensions.h"
#include "Geometry.h"
#include "Lights.h"
#include "MaterialVariants.h"
#include "Meshopt.h"
#include "ModelWriter.h"
#include "PbrMaterials.h"
#include "SceneNodes.h"
#include "Skins.h"
#include "WebglTechniques.h"

#include "AccessorData.h"

#include "gltf/LoadError.h"

#include <functional>

namespace gltf2 {

namespace {

using gltf::LoadError;

// The state of one conversion. The document and the model are held by reference and must outlive
// it. Members are constructed in the order they are declared, so m_writer has to stay ahead of
// m_pbr and m_webgl, which are built with it.
class Converter {
public:
    Converter(tinygltf::Model& document, gltf::Model& model, std::optional<double> moment, const std::string& variant,
              gltf::ReadBudget* budget)
        : m_document(document), m_model(model), m_moment(moment), m_budget(budget), m_writer(model, budget),
          m_pbr(document, m_writer),
          m_webgl(document, m_writer, model.path), m_variants(document, variant)
    {
        m_model.variants = m_variants.Names();
    }

    void Run()
    {
        // Comes first so that a required extension the viewer does not know ends the load before
        // anything is decoded.
        CheckExtensions(m_document, m_model);
        ReadCesiumRtc(m_document, m_model);
        // Has to precede everything that reads bytes through buffer views, beginning with the
        // images.
        DecodeMeshoptViews(m_document, m_model.path, m_budget);
        ConvertImages();
        ConvertSamplers();
        ConvertTextures();
        // The materials must have the lights before ConvertScene, because that call reaches
        // MaterialFor by way of MeshFor and ConvertPrimitive.
        m_pbr.SetLights(PlacedLights(m_document, NodeIds(m_document), m_model.path));
        std::map<int, std::vector<double>> weights;
        m_model.morphWeightsAnimated = AnimatesWeights(m_document);
        m_model.morphWeightsEnd = AnimatedWeightsEnd(m_document, m_model.path);
        // Without a moment the map stays empty and no animated weights are passed on.
        if (m_moment)
            weights = AnimatedWeights(m_document, *m_moment, m_model.path);
        ConvertScene(
            m_document, m_model,
            [this](int mesh, const std::vector<double>& w, size_t joints) { return MeshFor(mesh, w, joints); }, weights);
        const std::vector<std::string> nodeIds = NodeIds(m_document);
        ConvertSkins(m_document, m_model, m_writer, nodeIds);
        ConvertAnimations(m_document, m_model, m_writer, nodeIds);
    }

private:
    void ConvertImages()
    {
        for (size_t i = 0; i < m_document.images.size(); ++i) {
            const tinygltf::Image& image = m_document.images[i];
            // Ids are built from the index alone, so image 3 is "image3"; ConvertTextures builds
            // the same string again to refer to it.
            gltf::Image& out = m_model.images.Add("image" + std::to_string(i));
            out.name = image.name.empty() ? out.id : image.name;
            if (image.bufferView >= 0) {
                size_t length = 0;
                const std::uint8_t* bytes = ViewBytes(m_document, image.bufferView, m_model.path, length);
                out.bytes.assign(bytes, bytes + length);
                out.source = "buffer view " + std::to_string(image.bufferView);
            } else {
                out.bytes = image.image;
                out.source = image.uri.empty() ? "data URI" : image.uri;
            }
        }
    }

    void ConvertSamplers()
    {
        for (size_t i = 0; i < m_document.samplers.size(); ++i) {
            const tinygltf::Sampler& sampler = m_document.samplers[i];
            gltf::Sampler& out = m_model.samplers.Add("sampler" + std::to_string(i));
            // A negative filter means that the document sets none. The minifying default reads
            // mipmaps, the magnifying one does not.
            out.magFilter = sampler.magFilter < 0 ? gltf::gl::LINEAR : sampler.magFilter;
            out.minFilter = sampler.minFilter < 0 ? gltf::gl::LINEAR_MIPMAP_LINEAR : sampler.minFilter;
            out.wrapS = sampler.wrapS;
            out.wrapT = sampler.wrapT;
        }
    }

    void ConvertTextures()
    {
        for (size_t i = 0; i < m_document.textures.size(); ++i) {
            const tinygltf::Texture& texture = m_document.textures[i];
            gltf::Texture& out = m_model.textures.Add("texture" + std::to_string(i));
            // A source or sampler index that is absent or out of range leaves the reference unset
            // instead of ending the load.
            if (texture.source >= 0 && size_t(texture.source) < m_document.images.size())
                out.source = "image" + std::to_string(texture.source);
            if (texture.sampler >= 0 && size_t(texture.sampler) < m_document.samplers.size())
                out.sampler = "sampler" + std::to_string(texture.sampler);
        }
    }

    // One 1.0 mesh per 2.0 mesh, set of morph weights in effect and size of
    // the skin that deforms it.
    std::string MeshFor(int meshIndex, const std::vector<double>& weights, size_t jointCount)
    {
        if (meshIndex < 0 || size_t(meshIndex) >= m_document.meshes.size())
            throw LoadError(m_model.path, "there is no mesh " + std::to_string(meshIndex));
        const tinygltf::Mesh& mesh = m_document.meshes[size_t(meshIndex)];
        // An empty list from the caller means no override, so the weights stored in the mesh
        // apply.
        const std::vector<double>& effective = weights.empty() ? mesh.weights : weights;
        // The key holds everything that changes the result: mesh 2 with 4 joints and the weights
        // 0.5 and 0 gives "2 joints 4 0.500000 0.000000". Weights that agree to six decimals
        // therefore share one mesh.
        std::string key = std::to_string(meshIndex) + " joints " + std::to_string(jointCount);
        for (double w : effective)
            key += " " + std::to_string(w);
        const auto made = m_meshes.find(key);
        if (made != m_meshes.end())
            return made->second;
        // The first conversion of mesh 2 takes the id "mesh2" and later ones, with other weights
        // or joint counts, take "mesh2~2", "mesh2~3" and so on.
        std::string id = "mesh" + std::to_string(meshIndex);
        for (int n = 2; m_model.meshes.Contains(id); ++n)
            id = "mesh" + std::to_string(meshIndex) + "~" + std::to_string(n);
        // Gathered before the mesh is added, so that a primitive that throws leaves no empty mesh
        // in the model.
        std::vector<gltf::Primitive> primitives;
        for (size_t p = 0; p < mesh.primitives.size(); ++p)
            primitives.push_back(ConvertPrimitive(mesh.primitives[p], effective, jointCount,
                                                  "primitive " + std::to_string(p) + " of mesh " +
                                                      std::to_string(meshIndex)));
        gltf::Mesh& out = m_model.meshes.Add(id);
        out.name = mesh.name.empty() ? id : mesh.name;
        out.primitives = std::move(primitives);
        return m_meshes.emplace(key, id).first->second;
    }

    gltf::Primitive ConvertPrimitive(const tinygltf::Primitive& primitive, const std::vector<double>& weights,
                                     size_t jointCount, const std::string& who)
    {
        DecodeAllowance allowance(m_budget, m_model.path);
        VertexStreams s = ReadPrimitive(m_document, primitive, weights, m_model.path, who, &allowance);
        const int material = m_variants.MaterialOf(primitive, m_model.path, who);
        int uvSet = 0;
        // A primitive with a webgl technique skips CompleteStreams: it keeps its mode and its
        // indices, and gets no generated normals or tangents.
        const bool webgl = m_webgl.Describes(material);
        const bool wantTangents = !webgl && m_pbr.WantsTangents(material, uvSet);
        if (!webgl)
            CompleteStreams(s, wantTangents, uvSet);
        gltf::Primitive out;
        out.mode = s.mode;
        // An empty stream adds no attribute. The inner lambda runs only when Written finds no
        // accessor to reuse, so nothing is written needlessly.
        auto add = [&out, &s, this](const std::string& semantic, const std::vector<float>& values, int components) {
            if (!values.empty())
                out.attributes.emplace_back(semantic, Written(s, semantic, [&] { return m_writer.AddFloats(values, components); }));
        };
        add("POSITION", s.positions, 3);
        add("NORMAL", s.normals, 3);
        add("TANGENT", s.tangents, 4);
        add("COLOR_0", s.colours, 4);
        for (const auto& [set, uvs] : s.uvs)
            add("TEXCOORD_" + std::to_string(set), uvs, 2);
        // Must follow the loop above, because an alias looks up the attribute that its holder was
        // given there.
        AddUvAliases(s, out);
        // Joints and weights are dropped when the mesh is used without a skin. The joint count is
        // part of the key in MeshFor, so a mesh used both ways is converted twice.
        const bool skinned = jointCount > 0 && !s.joints.empty() && !s.weights.empty();
        if (skinned) {
            // The attribute takes the 1.0 name, but Written is asked with the 2.0 name, since that
            // is how the streams record their sources.
            out.attributes.emplace_back("JOINT", Written(s, "JOINTS_0", [&] { return m_writer.AddFloats(s.joints, 4); }));
            out.attributes.emplace_back("WEIGHT", Written(s, "WEIGHTS_0", [&] { return m_writer.AddFloats(s.weights, 4); }));
        }
        if (s.indexed)
            out.indices = Written(s, "INDICES", [&] { return m_writer.AddIndices(s.indices); });
        // Tells the material which streams exist after completion, generated ones included, so it
        // has to be filled after CompleteStreams.
        StreamSet streams;
        streams.normals = !s.normals.empty();
        streams.tangents = !s.tangents.empty();
        streams.colours = !s.colours.empty();
        for (const auto& [set, uvs] : s.uvs)
            if (!uvs.empty())
                streams.uvSets.insert(set);
        // An alias counts as present only when the set that holds its data does.
        for (const auto& [set, holder] : s.uvAliases)
            if (streams.uvSets.count(holder))
                streams.uvSets.insert(set);
        streams.jointCount = skinned ? jointCount : 0;
        out.material =
            webgl ? m_webgl.MaterialFor(material) : m_pbr.MaterialFor(material, streams, who);
        return out;
    }

    // A coordinate set read from the accessor of an earlier one names the
    // accessor that set was written to, however the streams were edited.
    static void AddUvAliases(const VertexStreams& s, gltf::Primitive& out)
    {
        // The string is copied because `written` may point into out.attributes, which emplace_back
        // can reallocate. A holder that was not written leaves its aliases out too.
        for (const auto& [set, holder] : s.uvAliases)
            if (const std::string* written = out.Attribute("TEXCOORD_" + std::to_string(holder)))
                out.attributes.emplace_back("TEXCOORD_" + std::to_string(set), std::string(*written));
    }

    // A stream left as its accessor has it is written once and shared by
    // every primitive that reads it: two thousand primitives on one
    // accessor, or a thousand coordinate sets, would each copy it.
    std::string Written(const VertexStreams& s, const std::string& semantic, const std::function<std::string()>& write)
    {
        // A semantic with no source was edited or generated for this primitive, so it gets an
        // accessor of its own.
        const auto source = s.sources.find(semantic);
        if (source == s.sources.end())
            return write();
        // The prefix keeps the two kinds of accessor apart: index accessor 5 gives "indices 5",
        // while the same accessor read as three floats filled with 0 gives "floats 5/3/0.000000".
        const std::string key = (semantic == "INDICES" ? "indices " : "floats ") + source->second;
        const auto written = m_written.find(key);
        if (written != m_written.end())
            return written->second;
        return m_written.emplace(key, write()).first->second;
    }

    tinygltf::Model& m_document;
    gltf::Model& m_model;
    std::optional<double> m_moment;
    // May be null, which means that nothing is charged.
    gltf::ReadBudget* m_budget;
    ModelWriter m_writer;
    PbrMaterials m_pbr;
    WebglTechniques m_webgl;
    MaterialVariants m_variants;
    // Key of mesh, joint count and weights -> id in m_model.meshes.
    std::map<std::string, std::string> m_meshes;
    std::map<std::string, std::string> m_written; // stream source -> accessor id
};

} // namespace

void ConvertDocument(tinygltf::Model& document, gltf::Model& model, std::optional<double> moment,
                     const std::string& variant, gltf::ReadBudget* budget)
{
    Converter(document, model, moment, variant, budget).Run();
}

} // namespace gltf2
