/*
 * Turns the shaders, programs, techniques and materials of the extension into entries of the
 * writer's 1.0 model. MaterialFor starts the work for a material that Describes accepts, and pulls
 * in what it needs through EnsureTechnique, EnsureProgram and EnsureShader. Those three use the
 * model's own collections as their cache: the id is built from the index, and an id already
 * present is returned at once. A missing or out-of-range reference between these objects ends in a
 * LoadError naming the file.
 */
#include "WebglTechniques.h"

#include "AccessorData.h"
#include "SceneNodes.h"
#include "ValueJson.h"

#include "gltf/LoadError.h"
#include "gltf/Resources.h"

namespace gltf2 {

namespace {

using gltf::LoadError;

const char* const kExtension = "KHR_techniques_webgl";
constexpr int kSampler2D = 35678;
constexpr int kCullFace = 2884, kDepthTest = 2929;

// The result points into `extension`, so it stays good only as long as that JSON is neither
// changed nor destroyed; the callers pass m_extension, which lives as long as the object. Callers
// may index the entry by key without a check, since an entry that is not an object throws here.
const gltf::Json& Item(const gltf::Json& extension, const char* collection, int index, const std::string& file)
{
    const gltf::Json* items = extension.contains(collection) ? &extension[collection] : nullptr;
    if (!items || !items->is_array() || index < 0 || size_t(index) >= items->size() || !(*items)[size_t(index)].is_object())
        throw LoadError(file, std::string(kExtension) + " has no " + collection + " entry " + std::to_string(index));
    return (*items)[size_t(index)];
}

// Does no range check: a negative number is returned as it is, and Item rejects it when the index
// is looked up.
int IndexField(const gltf::Json& object, const char* key, const std::string& file, const std::string& who)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer())
        throw LoadError(file, who + " has no " + key);
    return found->get<int>();
}

// For optional fields: a missing key and a value that is not a string both give the empty string
// instead of an error.
std::string Text(const gltf::Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A sampler's texture info ({"index": n}) as the 1.0 texture id.
gltf::Json ValueFor(const gltf::Json& value, int type)
{
    // With a sampler type, {"index": 3} becomes "texture3" and other members of the info are
    // dropped. The same object under another type is passed on unchanged.
    if (type == kSampler2D && value.is_object() && value.contains("index") && value["index"].is_number_integer())
        return "texture" + std::to_string(value["index"].get<int>());
    return value;
}

} // namespace

// The document and the writer are held by reference and must outlive this object; the extension's
// JSON is converted once here and kept.
WebglTechniques::WebglTechniques(const tinygltf::Model& document, ModelWriter& writer, std::string file)
    : m_document(document), m_writer(writer), m_file(std::move(file)),
      m_extension(Extension(document.extensions, kExtension))
{
}

// Tests only that the material carries the extension, not that its technique exists; a bad
// technique index shows up as a LoadError in MaterialFor.
bool WebglTechniques::Describes(int material) const
{
    return m_extension.is_object() && material >= 0 && size_t(material) < m_document.materials.size() &&
           m_document.materials[size_t(material)].extensions.count(kExtension) > 0;
}

// Shader 2 becomes "webgl/shader2", however many programs name it. Its text comes from a buffer
// view when the entry has one, else from its uri.
std::string WebglTechniques::EnsureShader(int index)
{
    const std::string id = "webgl/shader" + std::to_string(index);
    gltf::Model& model = m_writer.Model();
    if (model.shaders.Contains(id))
        return id;
    const std::string who = "shader " + std::to_string(index);
    const gltf::Json& shader = Item(m_extension, "shaders", index, m_file);
    gltf::Shader out;
    out.id = id;
    out.type = IndexField(shader, "type", m_file, who);
    if (shader.contains("bufferView")) {
        size_t length = 0;
        const std::uint8_t* bytes = ViewBytes(m_document, IndexField(shader, "bufferView", m_file, who), m_file, length);
        // Copied by length, so the text does not depend on a terminating zero in the buffer.
        out.text.assign(reinterpret_cast<const char*>(bytes), length);
        out.source = "buffer view " + std::to_string(shader["bufferView"].get<int>());
    } else {
        const gltf::ResourceResolver resolver(m_file, model.folder);
        const gltf::ResourceBytes fetched = resolver.Fetch(Text(shader, "uri"), who);
        out.text.assign(fetched.bytes.begin(), fetched.bytes.end());
        out.source = fetched.source;
    }
    // Added last, so an error above leaves no half-filled shader behind for a later call to find.
    model.shaders.Add(id) = out;
    return id;
}

// Makes both shaders before the program that names them. The program's attribute list is still
// empty on return; EnsureTechnique fills it.
std::string WebglTechniques::EnsureProgram(int index)
{
    const std::string id = "webgl/program" + std::to_string(index);
    if (m_writer.Model().programs.Contains(id))
        return id;
    const std::string who = "program " + std::to_string(index);
    const gltf::Json& program = Item(m_extension, "programs", index, m_file);
    gltf::Program out;
    out.id = id;
    out.vertexShader = EnsureShader(IndexField(program, "vertexShader", m_file, who));
    out.fragmentShader = EnsureShader(IndexField(program, "fragmentShader", m_file, who));
    m_writer.Model().programs.Add(id) = out;
    return id;
}

// Techniques are made per material look (alpha mode, sides), since the
// states live in the 1.0 technique.
std::string WebglTechniques::EnsureTechnique(int index, const tinygltf::Material& material)
{
    const bool blend = material.alphaMode == "BLEND";
    // Technique 0 for a blended, double-sided material is "webgl/technique0-blend-double". Alpha
    // modes other than BLEND share one id, as they give the same states here.
    const std::string id = "webgl/technique" + std::to_string(index) + (blend ? "-blend" : "") +
                           (material.doubleSided ? "-double" : "");
    gltf::Model& model = m_writer.Model();
    if (model.techniques.Contains(id))
        return id;
    const std::string who = "technique " + std::to_string(index);
    const gltf::Json& technique = Item(m_extension, "techniques", index, m_file);
    gltf::Technique out;
    out.id = id;
    // The program has to be in the model before the attribute loop, which dereferences the result
    // of Find without a check.
    out.program = EnsureProgram(IndexField(technique, "program", m_file, who));
    const std::vector<std::string> nodeIds = NodeIds(m_document);
    if (technique.contains("attributes") && technique["attributes"].is_object())
        for (const auto& [name, attribute] : technique["attributes"].items()) {
            gltf::TechniqueParameter p;
            p.name = name;
            // An attribute that is not an object is still listed, with an empty semantic, while a
            // uniform of that kind is skipped below.
            p.semantic = attribute.is_object() ? Text(attribute, "semantic") : std::string();
            if (attribute.is_object() && attribute.contains("type") && attribute["type"].is_number_integer())
                p.type = attribute["type"].get<int>();
            out.parameters.push_back(p);
            // The extension keys its entries by GLSL name, so that name also serves as the 1.0
            // parameter name and both halves of the pair are equal.
            out.attributes.emplace_back(name, name);
            model.programs.Find(out.program)->attributes.push_back(name);
        }
    if (technique.contains("uniforms") && technique["uniforms"].is_object())
        for (const auto& [name, uniform] : technique["uniforms"].items()) {
            if (!uniform.is_object())
                continue;
            gltf::TechniqueParameter p;
            p.name = name;
            p.type = uniform.contains("type") && uniform["type"].is_number_integer() ? uniform["type"].get<int>() : 0;
            p.semantic = Text(uniform, "semantic");
            p.count = uniform.contains("count") && uniform["count"].is_number_integer() ? uniform["count"].get<int>() : 0;
            if (uniform.contains("node") && uniform["node"].is_number_integer()) {
                const int node = uniform["node"].get<int>();
                // Checked here because the next step indexes nodeIds directly.
                if (node < 0 || size_t(node) >= nodeIds.size())
                    throw LoadError(m_file, who + ": uniform " + gltf::Quote(name) + " names no node");
                p.node = nodeIds[size_t(node)];
            }
            // Needs p.type set above, since the type decides whether the value is read as a
            // texture.
            if (uniform.contains("value"))
                p.value = ValueFor(uniform["value"], p.type);
            out.parameters.push_back(p);
            out.uniforms.emplace_back(name, name);
        }
    // Depth testing is on for all of these techniques. Blended ones do not write depth, so they do
    // not hide surfaces drawn after them.
    out.states.enable = {kDepthTest};
    if (!material.doubleSided)
        out.states.enable.push_back(kCullFace);
    if (blend) {
        out.states.BlendBySourceAlpha();
        out.states.depthMask = false;
    }
    model.techniques.Add(id) = out;
    return id;
}

// The index must be one that Describes accepts, because the materials are indexed without a range
// check. A repeated call returns the id remembered in m_materials.
std::string WebglTechniques::MaterialFor(int index)
{
    const auto made = m_materials.find(index);
    if (made != m_materials.end())
        return made->second;
    const tinygltf::Material& material = m_document.materials[size_t(index)];
    const gltf::Json own = Extension(material.extensions, kExtension);
    const std::string who = "material " + std::to_string(index);
    const int techniqueIndex = IndexField(own, "technique", m_file, who + "'s " + kExtension);
    gltf::Material out;
    out.id = "material" + std::to_string(index);
    out.name = material.name.empty() ? out.id : material.name;
    out.technique = EnsureTechnique(techniqueIndex, material);
    out.translucent = material.alphaMode == "BLEND";
    // EnsureTechnique has just made or found this id, so Find has a result to dereference.
    const gltf::Technique& technique = *m_writer.Model().techniques.Find(out.technique);
    if (own.contains("values") && own["values"].is_object())
        for (const auto& [name, value] : own["values"].items()) {
            // A material's values carry no type, so the technique's parameter of that name
            // supplies it. A name the technique lacks counts as type 0 and its value is kept as it
            // is.
            const gltf::TechniqueParameter* parameter = technique.Parameter(name);
            out.values.emplace_back(name, ValueFor(value, parameter ? parameter->type : 0));
        }
    m_writer.Model().materials.Add(out.id) = out;
    return m_materials.emplace(index, out.id).first->second;
}

} // namespace gltf2
