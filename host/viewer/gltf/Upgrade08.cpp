/*
 * Turns a parsed glTF 0.8 JSON document, in place, into one that code written for 1.0 can read.
 * UpgradeFrom08 asks IsVersion08 whether there is anything to do, stamps the new version, then
 * sends the document through one step per collection, each moving or converting members to their
 * new names. The steps add what they did to a shared Changes set, which becomes a single note at
 * the end. The version decides everything: the rotation step cannot tell a quaternion from an axis
 * and angle, so it must run once only, on a 0.8 document.
 */
#include "Upgrade08.h"

#include "Leniency.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace gltf {

namespace {

// What one document needed, for the note.
using Changes = std::set<std::string>;

// Looks a key up without creating it, where operator[] would insert a null. A null result stands
// both for a missing key and for a value that is no object, so lookups can be tried on input of
// any shape.
Json* Member(Json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// Each object of a top-level dictionary.
template <class F>
void EachOf(Json& document, const char* collection, F change)
{
    Json* items = Member(document, collection);
    if (!items || !items->is_object())
        return;
    // Entries that are no objects are passed over, so `change` can rely on getting an object.
    for (Json& item : *items)
        if (item.is_object())
            change(item);
}

bool SaysVersion(const Json* version, const char* text)
{
    if (!version)
        return false;
    if (version->is_string())
        return version->get<std::string>() == text;
    // std::to_string writes six decimals, so the number 0.8 reads "0.800000". Only the start is
    // compared: rfind from position 0 can match nowhere else.
    return version->is_number() && std::to_string(version->get<double>()).rfind(text, 0) == 0;
}

// One sign is enough: the old extension list, or a single material or technique in the old form.
bool UsesFormsOf08(Json& document)
{
    bool found = Member(document, "allExtensions") != nullptr;
    EachOf(document, "materials", [&](Json& m) { found = found || Member(m, "instanceTechnique"); });
    EachOf(document, "techniques", [&](Json& t) { found = found || Member(t, "passes"); });
    return found;
}

bool IsVersion08(Json& document)
{
    Json* asset = Member(document, "asset");
    const Json* version = asset ? Member(*asset, "version") : nullptr;
    if (SaysVersion(Member(document, "version"), "0.8") || SaysVersion(version, "0.8"))
        return true;
    // Any version in asset, 1.0 included, rules out judging by the forms; they count only where
    // asset gives none.
    return !version && UsesFormsOf08(document);
}

void UpgradeAsset(Json& document)
{
    // operator[] adds a null asset when there is none; the test below replaces that, or an asset
    // of another type, with an object that can take members.
    Json& asset = document["asset"];
    if (!asset.is_object())
        asset = Json::object();
    asset["version"] = "1.0";
    if (Json* profile = Member(asset, "profile"); profile && !profile->is_object())
        asset.erase("profile");
    // With this gone and asset saying 1.0, IsVersion08 answers false from now on, so a second call
    // changes nothing.
    document.erase("version");
}

void MoveMember(Json& object, const char* from, const char* to, Changes& changes, const std::string& change)
{
    Json* value = Member(object, from);
    if (!value)
        return;
    // When both names are present the value under the new one wins; the old member is dropped and
    // the change noted either way.
    if (!Member(object, to))
        object[to] = std::move(*value);
    object.erase(from);
    changes.insert(change);
}

// A material's technique and values; values once a list of {parameter, value}.
void UpgradeMaterial(Json& material, Changes& changes)
{
    Json* instance = Member(material, "instanceTechnique");
    if (!instance || !instance->is_object())
        return;
    if (Json* technique = Member(*instance, "technique"))
        material["technique"] = *technique;
    if (Json* values = Member(*instance, "values")) {
        Json object = Json::object();
        // [{"parameter": "shininess", "value": 20}] becomes {"shininess": 20}. Entries without a
        // string name or without a value are skipped, and a name listed twice keeps its last
        // value.
        if (values->is_array()) {
            for (const Json& entry : *values)
                if (entry.is_object() && entry.contains("parameter") && entry["parameter"].is_string() && entry.contains("value"))
                    object[entry["parameter"].get<std::string>()] = entry["value"];
        }
        // Values that are neither a list nor an object become an empty object.
        material["values"] = values->is_object() ? *values : object;
    }
    material.erase("instanceTechnique");
    changes.insert("materials' instanceTechnique");
}

// Render states written as flags become enable lists and functions.
Json UpgradeStates(const Json& states)
{
    // These states have the new form already. The result below is built from nothing, so
    // converting them would lose their lists.
    if (!states.is_object() || states.contains("enable") || states.contains("functions"))
        return states;
    // Each flag with the GL number that stands for it in the enable list: cullFaceEnable set to
    // true adds 2884.
    const std::pair<const char*, int> flags[] = {{"blendEnable", 3042},       {"cullFaceEnable", 2884},
                                                 {"depthTestEnable", 2929},   {"polygonOffsetFillEnable", 32823},
                                                 {"sampleAlphaToCoverageEnable", 32926}, {"scissorTestEnable", 3089}};
    // A flag may be a boolean or a number: 1 counts as set, while 0, a string or null does not.
    auto truthy = [](const Json& v) { return v.is_boolean() ? v.get<bool>() : v.is_number() && v.get<double>() != 0; };
    Json out = {{"enable", Json::array()}};
    for (const auto& [flag, state] : flags)
        if (states.contains(flag) && truthy(states[flag]))
            out["enable"].push_back(state);
    if (states.contains("depthMask"))
        out["functions"]["depthMask"] = {truthy(states["depthMask"])};
    const auto func = states.find("blendFunc");
    // The separate form takes source and destination for colour, then for alpha, so the one pair
    // is written twice: 770 and 771 give [770, 771, 770, 771]. Without both factors no function is
    // written.
    if (func != states.end() && func->is_object() && func->contains("sfactor") && func->contains("dfactor"))
        out["functions"]["blendFuncSeparate"] = {(*func)["sfactor"], (*func)["dfactor"], (*func)["sfactor"], (*func)["dfactor"]};
    const auto equation = states.find("blendEquation");
    // A number is taken as it stands and the name FUNC_ADD becomes 32774; another name writes no
    // equation.
    if (equation != states.end() && (equation->is_number() || *equation == "FUNC_ADD")) {
        const Json e = equation->is_number() ? *equation : Json(32774);
        out["functions"]["blendEquationSeparate"] = {e, e};
    }
    return out;
}

// The chosen pass's program, attributes, uniforms and states move up into
// the technique; a parameter's `source` is its `node`.
void UpgradeTechnique(Json& technique, Changes& changes)
{
    // Comes before the test on passes, so that a technique without any still has its parameters
    // renamed.
    if (Json* parameters = Member(technique, "parameters"); parameters && parameters->is_object())
        for (Json& parameter : *parameters)
            MoveMember(parameter, "source", "node", changes, "parameters' source");
    Json* passes = Member(technique, "passes");
    if (!passes || !passes->is_object() || passes->empty())
        return;
    Json* chosen = Member(technique, "pass");
    // The pass is the one `pass` names, or defaultPass without such a name; if the dictionary
    // lacks it, the first entry serves, and the test above ensures there is one. It is copied, so
    // it stays usable while the technique changes.
    const std::string name = chosen && chosen->is_string() ? chosen->get<std::string>() : "defaultPass";
    Json pass = passes->contains(name) ? (*passes)[name] : passes->begin().value();
    // Program, attributes, uniforms and states that the technique already has itself take
    // precedence over those of the pass.
    if (Json* instance = Member(pass, "instanceProgram"))
        for (const char* key : {"program", "attributes", "uniforms"})
            if (Json* value = Member(*instance, key); value && !technique.contains(key))
                technique[key] = *value;
    if (Json* states = Member(pass, "states"); states && !technique.contains("states"))
        technique["states"] = UpgradeStates(*states);
    technique.erase("passes");
    technique.erase("pass");
    changes.insert("techniques' passes");
}

// A rotation of [x, y, z, angle] as the quaternion [x, y, z, w].
Json Quaternion(const Json& axisAngle)
{
    // Anything but four numbers is handed back unchanged.
    if (!axisAngle.is_array() || axisAngle.size() != 4)
        return axisAngle;
    for (const Json& v : axisAngle)
        if (!v.is_number())
            return axisAngle;
    const double x = axisAngle[0].get<double>(), y = axisAngle[1].get<double>(), z = axisAngle[2].get<double>();
    const double half = axisAngle[3].get<double>() / 2, length = std::sqrt(x * x + y * y + z * z);
    // An axis without length has no direction and would divide by zero below; it is read as no
    // rotation.
    if (length == 0)
        return Json{0.0, 0.0, 0.0, 1.0};
    // Dividing by the length normalises the axis in the same step: [0, 0, 2, pi] has half angle
    // pi/2 and length 2, so s is 0.5 and the result, up to rounding, is [0, 0, 1, 0].
    const double s = std::sin(half) / length;
    return Json{x * s, y * s, z * s, std::cos(half)};
}

void UpgradeNode(Json& node, Changes& changes)
{
    // Unlike the pass of a technique, these members replace any of the same name on the node.
    if (Json* skin = Member(node, "instanceSkin"); skin && skin->is_object()) {
        for (const char* key : {"skeletons", "skin", "meshes"})
            if (Json* value = Member(*skin, key))
                node[key] = *value;
        node.erase("instanceSkin");
        changes.insert("nodes' instanceSkin");
    }
    if (Json* rotation = Member(node, "rotation")) {
        *rotation = Quaternion(*rotation);
        changes.insert("rotations as axis and angle");
    }
    if (Json* light = Member(node, "light")) {
        // Indexing creates the objects on the way where they are missing and keeps other
        // extensions the node has.
        node["extensions"]["KHR_materials_common"]["light"] = *light;
        node.erase("light");
        changes.insert("lights");
    }
}

// One GL type for both: FLOAT_VEC3 is three FLOAT components.
void UpgradeAccessor(Json& accessor, Changes& changes)
{
    Json* type = Member(accessor, "type");
    if (!type || !type->is_number_integer() || accessor.contains("componentType"))
        return;
    // Type 35665, for example, becomes componentType 5126 and type VEC3. Scalars keep their
    // number; a number outside the table leaves the accessor as it was.
    const std::pair<int, std::pair<int, const char*>> types[] = {
        {5120, {5120, "SCALAR"}}, {5121, {5121, "SCALAR"}}, {5122, {5122, "SCALAR"}}, {5123, {5123, "SCALAR"}},
        {5125, {5125, "SCALAR"}}, {5126, {5126, "SCALAR"}}, {35664, {5126, "VEC2"}},  {35665, {5126, "VEC3"}},
        {35666, {5126, "VEC4"}},  {35674, {5126, "MAT2"}},  {35675, {5126, "MAT3"}},  {35676, {5126, "MAT4"}}};
    for (const auto& [gl, split] : types)
        if (type->get<int>() == gl) {
            accessor["componentType"] = split.first;
            accessor["type"] = split.second;
            changes.insert("accessors' GL types");
            return;
        }
}

void UpgradeMeshes(Json& document, Changes& changes)
{
    EachOf(document, "meshes", [&](Json& mesh) {
        Json* primitives = Member(mesh, "primitives");
        if (!primitives || !primitives->is_array())
            return;
        for (Json& primitive : *primitives)
            MoveMember(primitive, "primitive", "mode", changes, "primitives' primitive");
    });
}

// Rotations were animated as axis and angle, which this reading does not
// turn into quaternions: such channels are left out.
void DropRotationChannels(Json& document, Changes& changes)
{
    EachOf(document, "animations", [&](Json& animation) {
        Json* channels = Member(animation, "channels");
        if (!channels || !channels->is_array())
            return;
        // Rebuilding the list keeps the remaining channels in order. Only channels go; the
        // animation's other members stay, also those a dropped channel used.
        Json kept = Json::array();
        for (Json& channel : *channels) {
            const Json* target = Member(channel, "target");
            const bool rotation = target && target->is_object() && target->contains("path") && (*target)["path"] == "rotation";
            if (rotation)
                changes.insert("animated rotations left out");
            else
                kept.push_back(std::move(channel));
        }
        *channels = std::move(kept);
    });
}

void UpgradeTopLevel(Json& document, Changes& changes)
{
    // Must come before the lights: they may create extensionsUsed, and MoveMember would then keep
    // that new list and drop the file's own.
    MoveMember(document, "allExtensions", "extensionsUsed", changes, "allExtensions");
    if (Json* lights = Member(document, "lights")) {
        document["extensions"]["KHR_materials_common"]["lights"] = *lights;
        document.erase("lights");
        Json& used = document["extensionsUsed"];
        if (!used.is_array())
            used = Json::array();
        if (std::find(used.begin(), used.end(), Json("KHR_materials_common")) == used.end())
            used.push_back("KHR_materials_common");
        changes.insert("lights");
    }
    for (const char* collection : {"buffers", "images", "shaders"})
        EachOf(document, collection, [&](Json& item) { MoveMember(item, "path", "uri", changes, "paths"); });
}

// The set is sorted and holds each text once, so "lights" appears once even when both the nodes
// and the top level report it.
std::string Listed(const Changes& changes)
{
    std::string out;
    for (const std::string& change : changes)
        out += (out.empty() ? "" : ", ") + change;
    return out;
}

} // namespace

void UpgradeFrom08(Json& document, const std::string& file)
{
    if (!document.is_object() || !IsVersion08(document))
        return;
    Changes changes;
    // Overwrites the version that IsVersion08 reads, so it has to follow that test.
    UpgradeAsset(document);
    UpgradeTopLevel(document, changes);
    EachOf(document, "materials", [&](Json& m) { UpgradeMaterial(m, changes); });
    EachOf(document, "techniques", [&](Json& t) { UpgradeTechnique(t, changes); });
    EachOf(document, "nodes", [&](Json& n) { UpgradeNode(n, changes); });
    EachOf(document, "accessors", [&](Json& a) { UpgradeAccessor(a, changes); });
    UpgradeMeshes(document, changes);
    DropRotationChannels(document, changes);
    // Written even when only the version changed; the list in brackets is then left off.
    LenientReadings::Note(file + ": glTF 0.8 upgraded to 1.0 on reading" +
                          (changes.empty() ? std::string() : " (" + Listed(changes) + ")"));
}

} // namespace gltf
