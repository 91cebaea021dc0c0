/*
 * Decodes a class hierarchy from JSON into lists that run parallel per instance, and answers class
 * questions by walking up the parents. The order of reading matters: classes come first because
 * class ids are checked against them, then class ids, whose number tells the parent reader how
 * many instances there are. Id lists may stand in the JSON or in the binary body, and both forms
 * end as 32-bit integers. Whatever does not fit ends in a LoadError, so no half-read hierarchy is
 * returned.
 */
#include "BatchHierarchy.h"

#include "BinaryTables.h"

#include <set>

namespace tiles {

namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& form, const std::string& message)
{
    throw gltf::LoadError(file, "batch table " + form + " " + message);
}

size_t CountOf(const gltf::Json& json, const char* key, const std::string& file, const std::string& form)
{
    const auto found = json.find(key);
    // Only a JSON integer that is not negative passes; -1 and 3.0 are both refused.
    if (found == json.end() || !found->is_number_unsigned())
        Fail(file, form, std::string("needs \"") + key + "\" as a count");
    return found->get<size_t>();
}

// `count` unsigned integers: a JSON array, or a reference into the body
// ({byteOffset, componentType}).
std::vector<std::uint32_t> Indices(const gltf::Json& value, size_t count, ByteView body, const std::string& file,
                                   const std::string& form, const char* key)
{
    std::vector<std::uint32_t> out;
    if (value.is_array()) {
        if (value.size() != count)
            Fail(file, form, std::string("\"") + key + "\" has " + std::to_string(value.size()) + " values, not " +
                                 std::to_string(count));
        for (const gltf::Json& v : value) {
            if (!v.is_number_unsigned() || v.get<std::uint64_t>() > 0xFFFFFFFFu)
                Fail(file, form, std::string("\"") + key + "\" holds something that is not an unsigned integer");
            out.push_back(static_cast<std::uint32_t>(v.get<std::uint64_t>()));
        }
        return out;
    }
    // For anything but an object both iterators are set to end(), which the check below turns into
    // the one error for an unusable reference.
    const auto offset = value.is_object() ? value.find("byteOffset") : value.end();
    const auto typeName = value.is_object() ? value.find("componentType") : value.end();
    // This default holds when componentType is absent; when it is present, ComponentTypeNamed
    // overwrites it or the reference is refused.
    ComponentType type = ComponentType::UnsignedShort;
    if (offset == value.end() || !offset->is_number_unsigned() ||
        (typeName != value.end() && !ComponentTypeNamed(*typeName, type)) ||
        (type != ComponentType::UnsignedByte && type != ComponentType::UnsignedShort && type != ComponentType::UnsignedInt))
        Fail(file, form, std::string("\"") + key + "\" is neither an array nor a reference of unsigned integers into the binary body");
    const size_t size = ComponentSize(type);
    // Every value takes at least one byte, so a larger count cannot fit. Checking first also
    // bounds the multiplication by size below.
    if (count > body.size)
        Fail(file, form, std::string("\"") + key + "\": " + std::to_string(count) + " values cannot fit the binary body");
    const ByteView bytes = SliceOf(body, offset->get<std::uint64_t>(), std::uint64_t(count) * size, file,
                                   "batch table " + form + " \"" + key + "\"");
    for (size_t i = 0; i < count; ++i) {
        const std::uint8_t* at = bytes.data + i * size;
        // Only the three unsigned types get this far, so the size alone tells them apart.
        out.push_back(size == 1 ? *at : size == 2 ? ReadU16(at) : ReadU32(at));
    }
    return out;
}

HierarchyClass ReadClass(const gltf::Json& json, size_t index, ByteView body, const std::string& file,
                         const std::string& form, gltf::ReadBudget* budget)
{
    const std::string who = "class " + std::to_string(index);
    if (!json.is_object())
        Fail(file, form, who + " is not an object");
    HierarchyClass out;
    const auto name = json.find("name");
    if (name == json.end() || !name->is_string())
        Fail(file, form, who + " has no name");
    out.name = name->get<std::string>();
    out.length = CountOf(json, "length", file, form + " " + who);
    // A class without instances data is valid: it keeps its length and simply has no properties.
    const auto instances = json.find("instances");
    if (instances == json.end())
        return out;
    if (!instances->is_object())
        Fail(file, form, who + " has \"instances\" that are not an object");
    for (auto it = instances->begin(); it != instances->end(); ++it) {
        const std::string what = "batch table " + form + " " + who + " (" + out.name + ") property \"" + it.key() + "\"";
        if (it->is_array() && it->size() != out.length)
            Fail(file, form, who + " (" + out.name + ") property \"" + it.key() + "\" is not an array of its " +
                                 std::to_string(out.length) + " instances");
        // The name and its values are pushed in the same pass, so properties[i] belongs to
        // values[i]. A JSON array has had its length checked above, and a binary property is read
        // for exactly out.length instances.
        out.properties.push_back(it.key());
        if (it->is_array())
            out.values.emplace_back(it->begin(), it->end());
        else
            out.values.push_back(ReadBinaryProperty(*it, body, out.length, file, what, budget));
    }
    return out;
}

// What each instance is decoded to (its class, its place in the class, its
// parents' list and count), and each parent named.
constexpr std::uint64_t kBytesPerInstance = 4 + 4 + sizeof(std::vector<std::uint32_t>) + 4;
// Each parent is held twice while reading, once in the flat id list and once in its instance's own
// list.
constexpr std::uint64_t kBytesPerParent = 4 + 4;

void ReadParents(const gltf::Json& json, ByteView body, const std::string& file, const std::string& form,
                 gltf::ReadBudget* budget, BatchHierarchy& out)
{
    // The class ids must already be read, because their number is the number of instances here.
    const size_t instances = out.classIds.size();
    // Without parentCounts each instance has exactly one entry in parentIds.
    std::vector<std::uint32_t> counts(instances, 1);
    const auto given = json.find("parentCounts");
    if (given != json.end())
        counts = Indices(*given, instances, body, file, form, "parentCounts");
    size_t total = 0;
    for (std::uint32_t c : counts)
        total += c;
    std::vector<std::uint32_t> ids;
    const auto parentIds = json.find("parentIds");
    if (parentIds != json.end()) {
        // The charge comes before the ids are decoded, since total is a sum of numbers taken from
        // the file.
        if (budget)
            budget->Take(std::uint64_t(total) * kBytesPerParent, file,
                         "batch table " + form + ": " + std::to_string(total) + " parents");
        ids = Indices(*parentIds, total, body, file, form, "parentIds");
    }
    else if (given != json.end() && total > 0)
        Fail(file, form, "has parentCounts but no parentIds");
    // The list is sized even when there are no parent ids, because IsOfClass looks up parents for
    // any valid instance.
    out.parents.resize(instances);
    // `at` runs on through the flat list across instances. Counts {2, 0, 1} with ids {1, 2, 0}
    // give instance 0 the parents 1 and 2, instance 1 none, and instance 2 the parent 0.
    for (size_t i = 0, at = 0; i < instances && !ids.empty(); ++i)
        for (std::uint32_t p = 0; p < counts[i]; ++p, ++at) {
            if (ids[at] >= instances)
                Fail(file, form, "parent " + std::to_string(ids[at]) + " of instance " + std::to_string(i) +
                                     " is not below instancesLength " + std::to_string(instances));
            // An instance that names itself has no parent; its entry is passed over but still uses
            // up its place in the flat list.
            if (ids[at] != i)
                out.parents[i].push_back(ids[at]);
        }
}

} // namespace

// Walks upwards from the instance with a stack of those still to look at, the instance itself
// included, and stops at the first whose class has the name.
bool BatchHierarchy::IsOfClass(size_t instance, const std::string& name) const
{
    // Parents may form a cycle in a broken file: each instance is seen once.
    std::vector<size_t> waiting{instance};
    std::set<size_t> seen;
    while (!waiting.empty()) {
        const size_t at = waiting.back();
        waiting.pop_back();
        // An instance number out of range ends here as false, and one reached again by a second
        // path or a cycle is not expanded twice.
        if (at >= classIds.size() || !seen.insert(at).second)
            continue;
        if (classes[classIds[at]].name == name)
            return true;
        waiting.insert(waiting.end(), parents[at].begin(), parents[at].end());
    }
    return false;
}

BatchHierarchy ReadBatchHierarchy(const gltf::Json& json, ByteView body, size_t featureCount, const std::string& file,
                                  const std::string& form, gltf::ReadBudget* budget)
{
    if (!json.is_object())
        Fail(file, form, "is not an object");
    BatchHierarchy out;
    out.form = form;
    const auto classes = json.find("classes");
    if (classes == json.end() || !classes->is_array())
        Fail(file, form, "has no array of \"classes\"");
    // Classes are read before the class ids, which are checked below against both their number and
    // their lengths.
    for (size_t i = 0; i < classes->size(); ++i)
        out.classes.push_back(ReadClass((*classes)[i], i, body, file, form, budget));
    const size_t instances = CountOf(json, "instancesLength", file, form);
    // The tile's features are the first instances, so fewer instances than features would leave
    // some feature without a class.
    if (instances < featureCount)
        Fail(file, form, "has " + std::to_string(instances) + " instances, fewer than the " +
                             std::to_string(featureCount) + " features");
    const auto classIds = json.find("classIds");
    if (classIds == json.end())
        Fail(file, form, "has no \"classIds\"");
    if (budget)
        budget->Take(std::uint64_t(instances) * kBytesPerInstance, file,
                     "batch table " + form + ": " + std::to_string(instances) + " instances");
    out.classIds = Indices(*classIds, instances, body, file, form, "classIds");
    // Counts the instances met so far in each class, which is also the next one's place in it:
    // class ids {0, 1, 0} give indexInClass {0, 0, 1}.
    std::vector<std::uint32_t> seen(out.classes.size(), 0);
    for (size_t i = 0; i < instances; ++i) {
        const std::uint32_t c = out.classIds[i];
        if (c >= out.classes.size())
            Fail(file, form, "class " + std::to_string(c) + " of instance " + std::to_string(i) + " does not exist");
        // This keeps indexInClass a valid index into the class's values. A class with fewer
        // instances than its length is accepted.
        if (seen[c] >= out.classes[c].length)
            Fail(file, form, "class " + out.classes[c].name + " has more instances than its length " +
                                 std::to_string(out.classes[c].length));
        out.indexInClass.push_back(seen[c]++);
    }
    ReadParents(json, body, file, form, budget, out);
    return out;
}

} // namespace tiles
