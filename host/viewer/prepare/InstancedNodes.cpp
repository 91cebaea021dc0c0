/*
 * Gives nodes with instances their own copies of meshes, materials, techniques, programs and
 * vertex shaders, so that placing instances does not alter what other nodes draw with.
 * PrepareInstancedNodes asks CanPlace first, then replaces the node's mesh ids with those from
 * Mesh. Copying runs down from mesh to shader through the shared helper Copy, and
 * PlaceInstancesByTechnique edits the copied technique and shader. The maps from old to new ids
 * last for the whole pass, so nodes that share a mesh also share its copy.
 */
#include "InstancedNodes.h"

#include "InstancePlacement.h"

#include <map>
#include <set>

namespace prepare {

namespace {

constexpr const char* kSuffix = "@instanced";

// Copies of what instanced nodes draw with, each made once.
class InstancedCopies {
public:
    explicit InstancedCopies(gltf::Model& model) : m_model(model) {}

    std::string Mesh(const std::string& id)
    {
        return Copy(m_meshes, id, [this](const std::string& from, const std::string& to) {
            gltf::Mesh mesh = *m_model.meshes.Find(from);
            for (gltf::Primitive& primitive : mesh.primitives)
                primitive.material = Material(primitive.material);
            m_model.meshes.Add(to) = mesh;
            // The copied struct still carries the old id, so it is set to match the new key.
            m_model.meshes.Find(to)->id = to;
        });
    }

    // False when a material of the node's meshes cannot place instances.
    bool CanPlace(const gltf::Node& node) const
    {
        // Looks at all primitives before any copy is made, because Material and Technique
        // dereference what they look up.
        for (const std::string& meshId : node.meshes)
            for (const gltf::Primitive& primitive : m_model.meshes.Find(meshId)->primitives) {
                const gltf::Material* material = m_model.materials.Find(primitive.material);
                if (!material || material->technique.empty())
                    return false;
            }
        return true;
    }

private:
    // Returns the copy already made for `id`, or picks a free name and lets `make` build it. "box"
    // becomes "box@instanced", or "box@instanced2" if that is taken.
    template <class Make>
    std::string Copy(std::map<std::string, std::string>& made, const std::string& id, Make make)
    {
        const auto known = made.find(id);
        if (known != made.end())
            return known->second;
        std::string copy = id + kSuffix;
        for (int n = 2; Taken(copy); ++n)
            copy = id + kSuffix + std::to_string(n);
        made.emplace(id, copy);
        make(id, copy);
        return copy;
    }

    // Searches all five collections, so a copy's name is also kept apart from ids of other kinds.
    bool Taken(const std::string& id) const
    {
        return m_model.meshes.Contains(id) || m_model.materials.Contains(id) || m_model.techniques.Contains(id) ||
               m_model.programs.Contains(id) || m_model.shaders.Contains(id);
    }

    std::string Material(const std::string& id)
    {
        return Copy(m_materials, id, [this](const std::string& from, const std::string& to) {
            gltf::Material material = *m_model.materials.Find(from);
            material.technique = Technique(material.technique);
            material.id = to;
            m_model.materials.Add(to) = material;
        });
    }

    std::string Technique(const std::string& id)
    {
        return Copy(m_techniques, id, [this](const std::string& from, const std::string& to) {
            gltf::Technique technique = *m_model.techniques.Find(from);
            // The program is copied before the placement below, which edits the vertex shader of
            // whatever program the technique names; otherwise the original shader would change.
            technique.program = Program(technique.program);
            technique.id = to;
            PlaceInstancesByTechnique(m_model, technique, m_edited, m_model.path);
            m_model.techniques.Add(to) = technique;
        });
    }

    // The program with a vertex shader of its own (the fragment shader stays shared).
    std::string Program(const std::string& id)
    {
        return Copy(m_programs, id, [this](const std::string& from, const std::string& to) {
            gltf::Program program = *m_model.programs.Find(from);
            const gltf::Shader shader = *m_model.shaders.Find(program.vertexShader);
            // Programs with the same vertex shader get the same copy, and m_edited then keeps a
            // second technique from editing it again.
            program.vertexShader = Copy(m_shaders, shader.id, [this, &shader](const std::string&, const std::string& copy) {
                gltf::Shader out = shader;
                out.id = copy;
                m_model.shaders.Add(copy) = out;
            });
            program.id = to;
            m_model.programs.Add(to) = program;
        });
    }

    gltf::Model& m_model;
    std::map<std::string, std::string> m_meshes, m_materials, m_techniques, m_programs, m_shaders;
    // Ids of the shader copies that already place instances.
    std::set<std::string> m_edited;
};

} // namespace

void PrepareInstancedNodes(gltf::Model& model)
{
    InstancedCopies copies(model);
    for (gltf::Node& node : model.nodes) {
        if (node.instances.empty())
            continue;
        // Decided for the node as a whole: one unsuitable primitive makes the entire node lose its
        // instances and be drawn as an ordinary one.
        if (!copies.CanPlace(node)) {
            model.NoteUnsupported("instances of materials without a technique (drawn once)");
            node.instances.clear();
            continue;
        }
        // Only this node's ids change; the original meshes stay in the model for nodes without
        // instances.
        for (std::string& meshId : node.meshes)
            meshId = copies.Mesh(meshId);
    }
}

} // namespace prepare
