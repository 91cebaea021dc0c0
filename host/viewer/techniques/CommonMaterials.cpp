/*
 * Gives each material that uses the KHR_materials_common extension an ordinary technique, so that
 * later stages need no special case for it. SynthesizeCommonMaterials has MaterialReader check a
 * material and turn it into a Lighting, generates a technique the first time a Lighting's key
 * turns up, adds it to the model and points the material at it. The scene's lights are gathered
 * once and go into every technique made for the model. Reading also rewrites loosely written
 * values in the material itself, and values that can't be read end in a LoadError.
 */
#include "CommonMaterials.h"

#include "CommonLighting.h"

#include "gltf/Leniency.h"
#include "gltf/LoadError.h"
#include "gltf/SceneGraph.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace techniques {

namespace {

using Type = SceneLight::Type;

constexpr const char* kIdPrefix = "KHR_materials_common/";

// Any word other than the three placed kinds reads as Ambient.
SceneLight::Type TypeOf(const std::string& type)
{
    if (type == "directional") return Type::Directional;
    if (type == "point") return Type::Point;
    if (type == "spot") return Type::Spot;
    return Type::Ambient;
}

SceneLight ToSceneLight(const gltf::Light& light, const std::string& node)
{
    SceneLight out;
    out.type = TypeOf(light.type);
    out.color = light.color;
    out.node = node;
    out.constantAttenuation = light.constantAttenuation;
    out.linearAttenuation = light.linearAttenuation;
    out.quadraticAttenuation = light.quadraticAttenuation;
    out.distance = light.distance;
    out.falloffAngle = light.falloffAngle;
    out.falloffExponent = light.falloffExponent;
    return out;
}

// Every ambient light once; every other light as often as the scene places
// it, with its node.
std::vector<SceneLight> LightsOfScene(const gltf::Model& model)
{
    std::vector<SceneLight> lights;
    for (const gltf::Light& light : model.lights)
        if (light.type == "ambient")
            lights.push_back(ToSceneLight(light, ""));
    // A light is tied to its node by id, so a node met a second time would only add the same light
    // again, at the same place.
    std::set<std::string> seen;
    for (const gltf::PlacedNode& placed : gltf::PlaceScene(model)) {
        const gltf::Node& node = *placed.node;
        if (node.light.empty() || !seen.insert(node.id).second)
            continue;
        // Relies on node.light naming an entry of model.lights, as the result of Find is used
        // untested.
        const gltf::Light& light = *model.lights.Find(node.light);
        if (light.type != "ambient")
            lights.push_back(ToSceneLight(light, node.id));
    }
    return lights;
}

// Checks one material's values and puts them into the form the generated technique declares,
// changing them in place. A value that is absent is left so, and the technique's default applies.
class MaterialReader {
public:
    MaterialReader(const gltf::Model& model, gltf::Material& material)
        : m_model(model), m_material(material), m_who("material " + gltf::Quote(material.id))
    {
    }

    Lighting Read()
    {
        Lighting lighting;
        lighting.shading = ReadShading();
        lighting.transparent = m_material.common.transparent;
        lighting.doubleSided = m_material.common.doubleSided;
        lighting.jointCount = m_material.common.jointCount;
        // ReadColour is called for every slot, used by the shading or not, so a malformed value
        // fails even where it would have no effect.
        for (size_t s = 0; s < kColourSlots; ++s)
            lighting.textured[s] = ReadColour(static_cast<ColourSlot>(s));
        // Called for the check and the rewriting alone; the numbers stay in the material's values
        // and are no part of the Lighting.
        ReadNumber("shininess");
        ReadNumber("transparency");
        return lighting;
    }

private:
    [[noreturn]] void Fail(const std::string& message) const { throw gltf::LoadError(m_model.path, m_who + message); }

    // Upper case is what the extension writes; "phong" has the same one reading.
    Shading ReadShading() const
    {
        const std::string& written = m_material.common.technique;
        std::string name;
        // The cast matters: toupper is undefined for a negative char, which bytes outside ASCII
        // can be.
        for (char c : written)
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Notes a reading only when the case was changed and the result is a known name: "phong"
        // is noted and read as PHONG, while "toon" goes on to Fail.
        if (name != written && (name == "CONSTANT" || name == "LAMBERT" || name == "PHONG" || name == "BLINN"))
            gltf::LenientReadings::Note(m_model.path + ": " + m_who + " technique " + gltf::Quote(written) +
                                        " read as " + name);
        if (name == "CONSTANT") return Shading::Constant;
        if (name == "LAMBERT") return Shading::Lambert;
        if (name == "PHONG") return Shading::Phong;
        if (name == "BLINN") return Shading::Blinn;
        Fail(" has KHR_materials_common technique " + gltf::Quote(written) +
             ", none of CONSTANT, LAMBERT, PHONG and BLINN");
    }

    // The pointer leads into the material's own values, so callers can rewrite what they find.
    // Null means the file gives no such value.
    gltf::Json* Value(const char* name)
    {
        for (auto& [key, value] : m_material.values)
            if (key == name)
                return &value;
        return nullptr;
    }

    // True for a texture. Three numbers are an opaque colour.
    bool ReadColour(ColourSlot slot)
    {
        const char* name = SlotName(slot);
        gltf::Json* value = Value(name);
        if (!value)
            return false;
        // A string is a texture id, so it has to be found among the model's textures.
        if (value->is_string()) {
            if (!m_model.textures.Contains(value->get<std::string>()))
                Fail(" names texture " + gltf::Quote(value->get<std::string>()) + " for " + name +
                     ", which does not exist");
            return true;
        }
        const bool numbers = value->is_array() && std::all_of(value->begin(), value->end(),
                                                              [](const gltf::Json& v) { return v.is_number(); });
        // [0.8, 0.2, 0.1] becomes [0.8, 0.2, 0.1, 1.0] in the material, and so passes the test for
        // four numbers below. That test has to come after this step.
        if (numbers && value->size() == 3) {
            value->push_back(1.0);
            gltf::LenientReadings::Note(m_model.path + ": " + m_who + " colour " + gltf::Quote(name) +
                                        " of three numbers read with alpha 1");
        }
        if (!numbers || value->size() != 4)
            Fail(" needs " + std::string(name) + " as four numbers or a texture");
        return false;
    }

    void ReadNumber(const char* name)
    {
        gltf::Json* value = Value(name);
        if (!value || value->is_number())
            return;
        // An array of one number, such as [20], is replaced by the number. The element is copied
        // out first, because it lives inside the array that the assignment overwrites.
        if (value->is_array() && value->size() == 1 && value->at(0).is_number()) {
            *value = gltf::Json(value->at(0));
            gltf::LenientReadings::Note(m_model.path + ": " + m_who + " value " + gltf::Quote(name) +
                                        " read as its one number");
            return;
        }
        Fail(" needs " + std::string(name) + " as a number");
    }

    const gltf::Model& m_model;
    gltf::Material& m_material;
    std::string m_who;
};

// True when the material's primitives all carry COLOR_0 (and there are
// some): those colours tint it. A primitive without them would read black.
bool EveryPrimitiveHasColours(const gltf::Model& model, const std::string& material)
{
    // Stays false for a material that no primitive uses, so such a material isn't marked as
    // tinted.
    bool any = false;
    for (const gltf::Mesh& mesh : model.meshes)
        for (const gltf::Primitive& primitive : mesh.primitives) {
            if (primitive.material != material)
                continue;
            if (!primitive.Attribute("COLOR_0"))
                return false;
            any = true;
        }
    return any;
}

// Ids the file does not use already.
std::string FreeId(const gltf::Model& model, const std::string& wanted)
{
    std::string id = wanted;
    // The program and shader ids are tested along with the technique's, as they are derived from
    // it. If "KHR_materials_common/LAMBERT" is taken in any of the four ways,
    // "KHR_materials_common/LAMBERT~2" is tried next.
    for (int n = 2; model.techniques.Contains(id) || model.programs.Contains(id + "/program") ||
                    model.shaders.Contains(id + "/vertex") || model.shaders.Contains(id + "/fragment");
         ++n)
        id = wanted + "~" + std::to_string(n);
    return id;
}

void AddToModel(gltf::Model& model, GeneratedTechnique generated)
{
    // std::move is only a cast, so Add still sees the id intact; the contents move in the
    // assignment that follows it.
    model.shaders.Add(generated.vertexShader.id) = std::move(generated.vertexShader);
    model.shaders.Add(generated.fragmentShader.id) = std::move(generated.fragmentShader);
    model.programs.Add(generated.program.id) = std::move(generated.program);
    model.techniques.Add(generated.technique.id) = std::move(generated.technique);
}

} // namespace

void SynthesizeCommonMaterials(gltf::Model& model)
{
    std::vector<SceneLight> lights;
    bool lightsRead = false;
    // From a Lighting's key to the id of the technique made for it. The two can differ in more
    // than the prefix, as FreeId may add a number.
    std::map<std::string, std::string> techniqueOfKey;
    for (gltf::Material& material : model.materials) {
        if (!material.commonMaterial)
            continue;
        // Put off until the first common material, so a model without any never has its scene
        // walked. It also keeps the note about too many lights to one per model.
        if (!lightsRead) {
            lights = LightsOfScene(model);
            lightsRead = true;
            const auto placed = std::count_if(lights.begin(), lights.end(),
                                              [](const SceneLight& l) { return l.type != Type::Ambient; });
            if (static_cast<size_t>(placed) > kMostPlacedLights)
                model.NoteUnsupported("placed lights beyond the " + std::to_string(kMostPlacedLights) + " first");
        }
        Lighting lighting = MaterialReader(model, material).Read();
        // Depends on the meshes and not on the material's values, so it is set here. It must come
        // before the first call of Key, which includes it.
        lighting.vertexColours = EveryPrimitiveHasColours(model, material.id);
        auto known = techniqueOfKey.find(lighting.Key());
        if (known == techniqueOfKey.end()) {
            const std::string id = FreeId(model, kIdPrefix + lighting.Key());
            // Adds to the shaders, programs and techniques but not to the materials, so the loop
            // over those isn't disturbed.
            AddToModel(model, GenerateTechnique(id, lighting, lights));
            known = techniqueOfKey.emplace(lighting.Key(), id).first;
        }
        material.technique = known->second;
    }
}

} // namespace techniques
