/*
 * Prints a loaded glTF model as indented text, reading only the model and the names it is given
 * and writing only to the stream it is handed. PrintListing is the entry: it writes the header
 * lines itself, calls one helper per section in a fixed order, and ends with bare counts and what
 * is unsupported. The helpers share no state, so their order decides only the order of the output.
 * Cross references, such as a primitive's accessors or a technique's parameters, are looked up and
 * used unchecked, so the model must have its references resolved already.
 */
#include "Listing.h"

#include "gltf/Animation.h"
#include "gltf/LoadError.h"
#include "gltf/SceneGraph.h"

#include <sstream>

#include <set>

namespace viewer {

namespace {

// The numbers are glTF's primitive modes, which are also OpenGL's. Any other number gets a text
// too, so a listing does not stop at an odd mode.
const char* ModeName(int mode)
{
    switch (mode) {
    case 0: return "points";
    case 1: return "lines";
    case 2: return "line loop";
    case 3: return "line strip";
    case 4: return "triangles";
    case 5: return "triangle strip";
    case 6: return "triangle fan";
    default: return "unknown mode";
    }
}

// The count is printed for an empty dictionary as well, as "meshes (0):" with nothing beneath. A
// section that should vanish when empty has to test that before it calls this.
template <class T>
void Heading(std::ostream& out, const char* title, const gltf::Dictionary<T>& items)
{
    out << title << " (" << items.Size() << "):\n";
}

void ListNodes(const gltf::Model& model, const Names& names, std::ostream& out)
{
    const std::vector<gltf::PlacedNode> placed = gltf::PlaceScene(model);
    // Serves only to tell a root's first appearance. The lines come out in the order of placement,
    // not of the set: roots B, A, B print B, then A.
    std::set<std::string> layers;
    out << "layers:\n";
    for (const gltf::PlacedNode& p : placed)
        if (layers.insert(p.root).second)
            out << "  " << names.Layer(p.root) << "\n";
    // The first number counts placed nodes and the second the nodes the file defines, so nodes
    // outside the scene show up as a difference.
    out << "nodes in the scene (" << placed.size() << " of " << model.nodes.Size() << "):\n";
    for (const gltf::PlacedNode& p : placed) {
        out << "  " << p.uniqueName;
        // A name equal to the id would say nothing new, so it is left out.
        if (p.node->name != p.node->id)
            out << " \"" << p.node->name << "\"";
        for (const std::string& mesh : p.node->meshes)
            out << " mesh " << mesh;
        if (!p.node->instances.empty())
            out << " instances " << p.node->instances.size();
        if (!p.node->camera.empty())
            out << " camera " << p.node->camera;
        if (!p.node->children.empty())
            out << " children " << p.node->children.size();
        out << "\n";
    }
}

void ListMeshes(const gltf::Model& model, std::ostream& out)
{
    Heading(out, "meshes", model.meshes);
    for (const gltf::Mesh& mesh : model.meshes) {
        out << "  " << mesh.id << ": " << mesh.primitives.size() << " primitive(s)\n";
        for (const gltf::Primitive& p : mesh.primitives) {
            // The count comes from the accessor's description, so no vertex data is decoded for a
            // listing. Each primitive must have a POSITION attribute.
            const size_t vertices = model.accessors.Find(*p.Attribute("POSITION"))->count;
            out << "    " << ModeName(p.mode) << ", " << vertices << " vertices";
            if (!p.indices.empty())
                out << ", " << model.accessors.Find(p.indices)->count << " indices";
            out << ", material " << (p.material.empty() ? "(default)" : p.material) << ", attributes";
            for (const auto& a : p.attributes)
                out << " " << a.first;
            out << "\n";
        }
    }
}

void ListMaterials(const gltf::Model& model, std::ostream& out)
{
    Heading(out, "materials", model.materials);
    for (const gltf::Material& m : model.materials) {
        // An empty technique id means the default technique, and the line says so instead of
        // leaving a gap.
        out << "  " << m.id << ": technique " << (m.technique.empty() ? "(default)" : m.technique);
        if (m.commonMaterial)
            out << " (KHR_materials_common " << m.common.technique << ")";
        if (!m.values.empty()) {
            out << ", values";
            for (const auto& v : m.values)
                out << " " << v.first;
        }
        out << "\n";
    }
}

void ListTechniques(const gltf::Model& model, std::ostream& out)
{
    Heading(out, "techniques", model.techniques);
    for (const gltf::Technique& t : model.techniques) {
        out << "  " << t.id << ": program " << t.program << "\n    attributes";
        // Pairs the shader's name with the semantic it is fed from, as in "a_position=POSITION".
        // The technique maps the GLSL name to a parameter, and the semantic stands on that
        // parameter.
        for (const auto& [glsl, parameter] : t.attributes)
            out << " " << glsl << "=" << t.Parameter(parameter)->semantic;
        out << "\n    uniforms";
        for (const auto& [glsl, parameter] : t.uniforms) {
            const gltf::TechniqueParameter& p = *t.Parameter(parameter);
            // Uniforms without a semantic take their value from the material or the parameter, so
            // the name stands alone: "u_mvp=MODELVIEWPROJECTION" but "u_diffuse".
            out << " " << glsl << (p.semantic.empty() ? "" : "=" + p.semantic);
        }
        out << "\n";
    }
}

// Formats in a stream of its own, so precision or flags set on the listing's stream do not reach
// the times. The default six significant digits turn 0.041666667 into 0.0416667.
std::string Seconds(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

void ListSkinsAndAnimations(const gltf::Model& model, std::ostream& out)
{
    if (!model.skins.Empty()) {
        Heading(out, "skins", model.skins);
        for (const gltf::Skin& skin : model.skins) {
            out << "  " << skin.id << ": joints";
            for (const std::string& joint : skin.jointNames)
                out << " " << joint;
            out << "\n";
        }
    }
    // Leaves the whole function, which works because animations come last; a section added below
    // would be lost for models without them.
    if (model.animations.Empty())
        return;
    Heading(out, "animations", model.animations);
    for (const gltf::Animation& animation : model.animations) {
        const gltf::TimeRange times = gltf::AnimationTimes(model, animation);
        out << "  " << animation.id << ": " << animation.channels.size() << " channel(s), " << Seconds(times.start)
            << " to " << Seconds(times.end) << " s;";
        for (const gltf::AnimationChannel& channel : animation.channels)
            out << " " << channel.node << " " << channel.path << (channel.step ? " (step)" : "");
        out << "\n";
    }
}

} // namespace

void PrintListing(const gltf::Model& model, const Names& names, std::ostream& out)
{
    out << model.path << ": glTF " << model.version << (model.binary ? " (binary)" : "") << "\n";
    if (model.rtcCenter)
        out << "CESIUM_RTC centre " << (*model.rtcCenter)[0] << " " << (*model.rtcCenter)[1] << " "
            << (*model.rtcCenter)[2] << "\n";
    // The pairs hold pointers, so neither list is copied. make_pair turns both titles into plain
    // character pointers, which gives the two pairs the one type that the braced list needs.
    for (const auto& [title, list] : {std::make_pair("extensions used", &model.extensionsUsed),
                                      std::make_pair("extensions required", &model.extensionsRequired)}) {
        if (list->empty())
            continue;
        out << title << ":";
        for (const std::string& name : *list)
            out << " " << name;
        out << "\n";
    }
    if (!model.variants.empty()) {
        out << "material variants:";
        // Quoted because only a space parts the names, and a variant's name may contain spaces
        // itself.
        for (const std::string& name : model.variants)
            out << " " << gltf::Quote(name);
        out << "\n";
    }
    ListNodes(model, names, out);
    ListMeshes(model, out);
    ListMaterials(model, out);
    ListTechniques(model, out);
    ListSkinsAndAnimations(model, out);
    // These collections get no section of their own, so their sizes are all that is told of them.
    out << "images " << model.images.Size() << ", textures " << model.textures.Size() << ", samplers "
        << model.samplers.Size() << ", programs " << model.programs.Size() << ", shaders " << model.shaders.Size()
        << ", cameras " << model.cameras.Size() << ", lights " << model.lights.Size() << ", buffers "
        << model.buffers.Size() << "\n";
    if (!model.unsupported.empty()) {
        out << "not shown (unsupported):";
        for (const std::string& what : model.unsupported)
            out << " " << what;
        out << "\n";
    }
}

} // namespace viewer
