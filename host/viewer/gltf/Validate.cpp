/*
 * Checks a loaded Model for references to things that do not exist, values and attributes of the
 * wrong shape, and nodes that do not form trees, and throws a LoadError at the first problem.
 * Validator::Run goes through the model's dictionaries one after another; within a check, Require
 * comes first and the code after it dereferences what Find returns. FindParents fills m_parents,
 * which CheckAcyclic and CheckSceneRoots read, so it runs before both. The model itself is only
 * read.
 */
#include "Validate.h"

#include "Accessors.h"
#include "LoadError.h"
#include "OctNormals.h"
#include "ParameterValues.h"
#include "ValidateMotion.h"

#include <algorithm>
#include <unordered_map>

namespace gltf {

namespace {

// A parameter of this type has a texture's id as its value, not numbers, so the checks of
// materials and of defaults treat it apart.
constexpr int kSampler2D = 35678;

class Validator {
public:
    explicit Validator(const Model& model) : m_model(model) {}

    void Run()
    {
        // Each accessor passes here before CheckIndices reads elements through one.
        for (const Accessor& accessor : m_model.accessors)
            CheckAccessorBounds(m_model, accessor);
        for (const Texture& texture : m_model.textures)
            CheckTexture(texture);
        for (const Program& program : m_model.programs)
            CheckProgram(program);
        for (const Technique& technique : m_model.techniques) {
            Require(m_model.programs, technique.program, "technique " + Quote(technique.id), "program");
            CheckDefaultValues(technique);
        }
        for (const Material& material : m_model.materials)
            CheckMaterial(material);
        for (const Mesh& mesh : m_model.meshes)
            for (size_t i = 0; i < mesh.primitives.size(); ++i)
                CheckPrimitive(mesh, i);
        for (const Node& node : m_model.nodes)
            CheckNode(node);
        for (const Scene& scene : m_model.scenes)
            for (const std::string& id : scene.nodes)
                Require(m_model.nodes, id, "scene " + Quote(scene.id), "node");
        // An empty name means that the file gives no default scene, which is allowed.
        if (!m_model.scene.empty() && !m_model.scenes.Contains(m_model.scene))
            Fail("the default scene " + Quote(m_model.scene) + " does not exist");
        // Without the parents recorded here, CheckAcyclic would see chains of a single node and
        // let a cycle pass, and CheckSceneRoots would accept a child as a root.
        FindParents();
        CheckAcyclic();
        for (const Scene& scene : m_model.scenes)
            CheckSceneRoots(scene);
        ValidateMotion(m_model);
    }

private:
    // Nothing in this class catches the exception, so the first failure ends the whole run. Since
    // it never returns, code below a check can count on what was checked.
    [[noreturn]] void Fail(const std::string& message) const { throw LoadError(m_model.path, message); }

    // Once this returns, callers dereference Find for the same id without a null test. An empty id
    // is looked up like any other, so optional references are tested for emptiness before they get
    // here.
    template <class T>
    void Require(const Dictionary<T>& items, const std::string& id, const std::string& who, const char* kind) const
    {
        if (!items.Contains(id))
            Fail(who + " names " + kind + " " + Quote(id) + ", which does not exist");
    }

    void CheckTexture(const Texture& texture) const
    {
        const std::string who = "texture " + Quote(texture.id);
        Require(m_model.images, texture.source, who, "image");
        if (!texture.sampler.empty())
            Require(m_model.samplers, texture.sampler, who, "sampler");
    }

    void CheckProgram(const Program& program) const
    {
        const std::string who = "program " + Quote(program.id);
        Require(m_model.shaders, program.vertexShader, who, "vertex shader");
        Require(m_model.shaders, program.fragmentShader, who, "fragment shader");
        // Both shaders exist by now, so Find can be dereferenced. A program that names its two
        // shaders the wrong way round fails here.
        if (m_model.shaders.Find(program.vertexShader)->type != gl::VERTEX_SHADER)
            Fail(who + ": shader " + Quote(program.vertexShader) + " is not a vertex shader");
        if (m_model.shaders.Find(program.fragmentShader)->type != gl::FRAGMENT_SHADER)
            Fail(who + ": shader " + Quote(program.fragmentShader) + " is not a fragment shader");
    }

    void CheckMaterial(const Material& material) const
    {
        // The technique's parameters give the values their types; without a technique there is
        // nothing to check them against.
        if (material.technique.empty())
            return;
        const std::string who = "material " + Quote(material.id);
        if (!m_model.techniques.Contains(material.technique))
            Fail(who + " names unknown technique " + Quote(material.technique));
        const Technique& technique = *m_model.techniques.Find(material.technique);
        // Goes by the technique's parameters, not by the material's values, so a value that
        // matches no parameter is not looked at.
        for (const TechniqueParameter& parameter : technique.parameters) {
            const Json* value = material.Value(parameter.name);
            if (value && parameter.type != kSampler2D)
                CheckValue(who, parameter, *value);
            if (parameter.type != kSampler2D)
                continue;
            // Where the material gives no texture the technique's default stands in, so that name
            // has to exist too. CheckDefaultValues skips samplers, which leaves the test to this
            // place.
            if (!value && parameter.value)
                value = &*parameter.value;
            // A sampler with neither a value nor a default is allowed.
            if (!value)
                continue;
            if (!value->is_string())
                Fail(who + ": sampler parameter " + Quote(parameter.name) + " must name a texture");
            Require(m_model.textures, value->get<std::string>(), who, "texture");
        }
    }

    // A value of the wrong shape would reach the shader as zeros, and
    // numbers beyond an integer's range cannot be converted at all.
    void CheckValue(const std::string& who, const TechniqueParameter& parameter, const Json& value) const
    {
        // The problem comes back as words that complete the message below; an empty string means
        // that the value fits.
        const std::string problem = ParameterValueProblem(parameter, value);
        if (!problem.empty())
            Fail(who + ": the value of parameter " + Quote(parameter.name) + " " + problem);
    }

    void CheckDefaultValues(const Technique& technique) const
    {
        // Looks at numeric defaults whether or not a material uses the technique, so CheckMaterial
        // need not repeat it for values it does not find.
        for (const TechniqueParameter& parameter : technique.parameters)
            if (parameter.value && parameter.type != kSampler2D)
                CheckValue("technique " + Quote(technique.id), parameter, *parameter.value);
    }

    void CheckPrimitive(const Mesh& mesh, size_t index) const
    {
        const Primitive& primitive = mesh.primitives[index];
        const std::string who = "primitive " + std::to_string(index) + " of mesh " + Quote(mesh.id);
        // Covers every attribute, because the type and count checks below dereference the accessor
        // of each.
        for (const auto& [semantic, accessor] : primitive.attributes)
            Require(m_model.accessors, accessor, who + " (" + semantic + ")", "accessor");
        if (!primitive.material.empty())
            Require(m_model.materials, primitive.material, who, "material");
        const std::string* position = primitive.Attribute("POSITION");
        if (!position)
            Fail(who + " has no POSITION attribute");
        CheckAttributeTypes(primitive, who);
        // POSITION sets the number of vertices, and the other attributes must match it exactly:
        // with 24 positions, a NORMAL accessor of 20 elements fails, and so does one of 30.
        const size_t vertices = m_model.accessors.Find(*position)->count;
        for (const auto& [semantic, accessor] : primitive.attributes)
            if (m_model.accessors.Find(accessor)->count != vertices)
                Fail(who + ": attribute " + semantic + " has " + std::to_string(m_model.accessors.Find(accessor)->count) +
                     " elements but POSITION has " + std::to_string(vertices));
        // Indices are optional; CheckIndices needs the vertex count found above as its limit.
        if (!primitive.indices.empty())
            CheckIndices(primitive, who, vertices);
    }

    // The attributes the viewer draws with need element types that hold
    // them: a SCALAR position would draw nothing.
    void CheckAttributeTypes(const Primitive& primitive, const std::string& who) const
    {
        struct Rule {
            const char* semantic;
            std::vector<const char*> types;
        };
        // Only these semantics are held to a type here; others pass with whatever type they have,
        // and a listed one that the primitive lacks is skipped.
        static const std::vector<Rule> rules = {
            {"POSITION", {"VEC2", "VEC3", "VEC4"}},
            {"NORMAL", {"VEC3"}},
            {"TEXCOORD_0", {"VEC2", "VEC3"}},
        };
        for (const Rule& rule : rules) {
            const std::string* id = primitive.Attribute(rule.semantic);
            if (!id)
                continue;
            const std::string& type = m_model.accessors.Find(*id)->type;
            // Has to come before the table, whose NORMAL entry would turn a VEC2 down.
            if (IsOctNormal(primitive, rule.semantic, type))
                continue;
            if (std::none_of(rule.types.begin(), rule.types.end(), [&](const char* t) { return type == t; }))
                Fail(who + ": attribute " + rule.semantic + " is of type " + type + ", not " + Join(rule.types));
        }
    }

    // Two components that the primitive's own technique decodes.
    bool IsOctNormal(const Primitive& primitive, const char* semantic, const std::string& type) const
    {
        // The technique may be null, and then a VEC2 normal is not accepted, as nothing would
        // decode it.
        const Technique* technique = TechniqueOf(m_model, primitive);
        return std::string(semantic) == "NORMAL" && type == "VEC2" && technique && DecodesOctNormals(*technique);
    }

    static std::string Join(const std::vector<const char*>& types)
    {
        std::string out;
        // Three types read "VEC2, VEC3 or VEC4" and two "VEC2 or VEC3". The test for the first
        // comes before the one for the last, so a single type gets no "or".
        for (size_t i = 0; i < types.size(); ++i)
            out += (i == 0 ? "" : i + 1 == types.size() ? " or " : ", ") + std::string(types[i]);
        return out;
    }

    void CheckIndices(const Primitive& primitive, const std::string& who, size_t vertices) const
    {
        Require(m_model.accessors, primitive.indices, who + " (indices)", "accessor");
        const Accessor& accessor = *m_model.accessors.Find(primitive.indices);
        const int type = accessor.componentType;
        // Tested before ReadIndices, so that floats, signed numbers and vectors are never read as
        // vertex numbers.
        if (accessor.components != 1 ||
            (type != gl::UNSIGNED_BYTE && type != gl::UNSIGNED_SHORT && type != gl::UNSIGNED_INT))
            Fail(who + ": index accessor " + Quote(accessor.id) + " must hold unsigned scalars");
        const std::vector<std::uint32_t> indices = ReadIndices(m_model, accessor);
        // Valid indices run from 0 to vertices - 1: with 24 vertices, 23 passes and 24 fails. An
        // accessor shared by several primitives is read again for each, as their vertex counts may
        // differ.
        for (size_t i = 0; i < indices.size(); ++i)
            if (indices[i] >= vertices)
                Fail(who + ": index " + std::to_string(indices[i]) + " at position " + std::to_string(i) +
                     " is out of range for " + std::to_string(vertices) + " vertices");
    }

    void CheckNode(const Node& node) const
    {
        const std::string who = "node " + Quote(node.id);
        for (const std::string& child : node.children)
            Require(m_model.nodes, child, who, "child node");
        for (const std::string& mesh : node.meshes)
            Require(m_model.meshes, mesh, who, "mesh");
        // An empty camera or light means that the node has none, whereas an entry in the lists
        // above must always exist.
        if (!node.camera.empty())
            Require(m_model.cameras, node.camera, who, "camera");
        if (!node.light.empty())
            Require(m_model.lights, node.light, who, "light");
    }

    // Nodes form trees: each node has at most one parent. A node named as a
    // child twice would be placed twice, and so would its whole subtree:
    // nodes that name the next one twice each make 2^n placements.
    void FindParents()
    {
        for (const Node& node : m_model.nodes)
            for (const std::string& child : node.children) {
                // emplace leaves an existing entry alone and returns it, so at->second is the
                // parent recorded earlier; comparing it with this node tells a repeated child from
                // a second parent.
                const auto [at, first] = m_parents.emplace(child, node.id);
                if (first)
                    continue;
                if (at->second == node.id)
                    Fail("node " + Quote(child) + " is named twice among the children of node " + Quote(node.id));
                Fail("node " + Quote(child) + " has two parents, nodes " + Quote(at->second) + " and " +
                     Quote(node.id));
            }
    }

    // With one parent each, a node lies on a cycle when its chain of parents
    // comes back to itself; each chain is followed once (no recursion, so
    // chains of any depth are checked).
    void CheckAcyclic() const
    {
        // Unseen must stay first: state[*id] creates a missing entry with the value zero, which is
        // this enumerator.
        enum class State { Unseen, OnChain, Rooted };
        std::unordered_map<std::string, State> state;
        for (const Node& node : m_model.nodes) {
            std::vector<const std::string*> chain;
            // Walks upwards from child to parent. If a and b are each other's parent, the walk
            // marks a, then b, then meets a again as OnChain and fails; a node that is its own
            // child fails at the second step.
            for (const std::string* id = &node.id;;) {
                State& seen = state[*id];
                // From here up an earlier walk has already reached a root. Stopping keeps the work
                // proportional to the number of nodes, even for long chains.
                if (seen == State::Rooted)
                    break;
                if (seen == State::OnChain)
                    Fail("node " + Quote(*id) + " is its own ancestor");
                seen = State::OnChain;
                // Pointers to the ids are enough, since neither the model nor m_parents changes
                // during the walk.
                chain.push_back(id);
                const auto parent = m_parents.find(*id);
                if (parent == m_parents.end())
                    break;
                id = &parent->second;
            }
            // Has to happen before the next node's walk: left as OnChain, an ancestor shared with
            // a sibling would be taken for a cycle.
            for (const std::string* id : chain)
                state[*id] = State::Rooted;
        }
    }

    // A scene's roots are placed with their subtrees: a root named twice, or
    // one that is another node's child, would place the subtree again.
    void CheckSceneRoots(const Scene& scene) const
    {
        const std::string who = "scene " + Quote(scene.id);
        // Serves as a set: only the keys matter, and emplace reports false for an id already
        // there.
        std::unordered_map<std::string, bool> named;
        for (const std::string& id : scene.nodes) {
            if (!named.emplace(id, true).second)
                Fail(who + " names node " + Quote(id) + " twice");
            // A node recorded in m_parents is some node's child, whether or not that parent
            // belongs to this scene.
            const auto parent = m_parents.find(id);
            if (parent != m_parents.end())
                Fail(who + " names node " + Quote(id) + " as a root, but it is a child of node " +
                     Quote(parent->second));
        }
    }

    // Held by reference, so the model must outlive the validator.
    const Model& m_model;
    std::unordered_map<std::string, std::string> m_parents; // child id -> parent id
};

} // namespace

// The validator lives for this call only; a normal return means that no check failed.
void ValidateModel(const Model& model)
{
    Validator(model).Run();
}

} // namespace gltf
