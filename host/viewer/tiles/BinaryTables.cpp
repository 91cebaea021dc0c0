/*
 * Reads feature and batch tables, whose JSON holds either the values themselves or byte offsets
 * into a binary body. Feature table numbers come out as doubles, and those from the body must be
 * finite; batch table values are kept as JSON, one per feature. ReadBatchTable sends each
 * top-level key to the extensions, the hierarchy, the properties given by the caller or the
 * ordinary reading. A table that does not fit its counts raises a LoadError naming the file, and
 * decoded binary batch values are charged to the budget when there is one.
 */
#include "BinaryTables.h"

#include "gltf/JsonTreeCost.h"
#include "gltf/Parser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <iterator>

namespace tiles {

namespace {

struct NamedType {
    const char* name;
    ComponentType type;
    size_t size;
};

// Names and sizes are both looked up here; a type added to this table also needs its case in
// ReadComponent.
constexpr NamedType kTypes[] = {
    {"BYTE", ComponentType::Byte, 1},   {"UNSIGNED_BYTE", ComponentType::UnsignedByte, 1},
    {"SHORT", ComponentType::Short, 2}, {"UNSIGNED_SHORT", ComponentType::UnsignedShort, 2},
    {"INT", ComponentType::Int, 4},     {"UNSIGNED_INT", ComponentType::UnsignedInt, 4},
    {"FLOAT", ComponentType::Float, 4}, {"DOUBLE", ComponentType::Double, 8},
};

double ReadComponent(const std::uint8_t* at, ComponentType type)
{
    // A double holds each of these types exactly, 32-bit integers included. The casts restore the
    // sign: the bytes FF FF are -1 as SHORT and 65535 as UNSIGNED_SHORT.
    switch (type) {
    case ComponentType::Byte: return static_cast<std::int8_t>(at[0]);
    case ComponentType::UnsignedByte: return at[0];
    case ComponentType::Short: return static_cast<std::int16_t>(ReadU16(at));
    case ComponentType::UnsignedShort: return ReadU16(at);
    case ComponentType::Int: return static_cast<std::int32_t>(ReadU32(at));
    case ComponentType::UnsignedInt: return ReadU32(at);
    case ComponentType::Float: return ReadF32(at);
    case ComponentType::Double: return ReadF64(at);
    }
    return 0;
}

size_t ComponentsOfType(const std::string& type)
{
    if (type == "SCALAR") return 1;
    if (type == "VEC2") return 2;
    if (type == "VEC3") return 3;
    if (type == "VEC4") return 4;
    // 0 marks a shape that is not read, MAT4 for example; ReadBinaryProperty refuses it.
    return 0;
}

bool IsBlank(ByteView json)
{
    // Tables may be padded, so spaces and zero bytes both count as blank, and so does a table of
    // no bytes. The elements are unsigned, as std::isspace requires of its argument.
    for (size_t i = 0; i < json.size; ++i)
        if (!std::isspace(json.data[i]) && json.data[i] != 0)
            return false;
    return true;
}

// A byte offset from a {"byteOffset": N} reference; nullopt when `value` is
// not such a reference.
std::optional<std::uint64_t> ByteOffsetOf(const gltf::Json& value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto offset = value.find("byteOffset");
    // Any whole number passes, also one written as 16.0, while -1 and 16.5 do not. The upper bound
    // comes before the cast to an integer, which has to fit.
    if (offset == value.end() || !offset->is_number() || offset->get<double>() < 0 ||
        offset->get<double>() > 4294967295.0 || offset->get<double>() != std::floor(offset->get<double>()))
        return std::nullopt;
    return static_cast<std::uint64_t>(offset->get<double>());
}

} // namespace

size_t ComponentSize(ComponentType type)
{
    for (const NamedType& t : kTypes)
        if (t.type == type)
            return t.size;
    return 1;
}

bool ComponentTypeNamed(const gltf::Json& name, ComponentType& type)
{
    if (!name.is_string())
        return false;
    // `type` is written only on a match, so a caller's default survives an unknown name.
    for (const NamedType& t : kTypes)
        if (name.get<std::string>() == t.name) {
            type = t.type;
            return true;
        }
    return false;
}

gltf::Json ParseTableJson(const std::string& file, ByteView json, const std::string& what, gltf::ReadBudget* budget)
{
    // A blank table means one without properties, which is allowed; the parser would find no JSON
    // value in it.
    if (IsBlank(json))
        return gltf::Json::object();
    gltf::Json parsed;
    try {
        parsed = gltf::ParseJsonText(file, reinterpret_cast<const char*>(json.data), json.size, budget);
    } catch (const gltf::LoadError& error) {
        // The parser names the file; say which table it was.
        const std::string message = error.what();
        // Cuts the file name and the two characters after it from the parser's message, as
        // LoadError adds the name again. For a name of 6 characters the first 8 go. The min keeps
        // substr from throwing on a shorter message.
        throw gltf::LoadError(file, what + ": " + message.substr(std::min(message.size(), file.size() + 2)));
    }
    // The readers look values up by key, so an array or a bare number at the top is refused here.
    if (!parsed.is_object())
        throw gltf::LoadError(file, what + " is not a JSON object");
    return parsed;
}

FeatureTable::FeatureTable(const std::string& file, ByteView json, ByteView body, gltf::ReadBudget* budget)
    : m_file(file), m_json(ParseTableJson(file, json, "feature table", budget)), m_body(body)
{
}

void FeatureTable::Fail(const std::string& message) const
{
    throw gltf::LoadError(m_file, "feature table: " + message);
}

bool FeatureTable::Has(const char* name) const
{
    return m_json.contains(name);
}

std::vector<double> FeatureTable::ReadBody(const std::string& what, std::uint64_t byteOffset, size_t count,
                                           ComponentType type) const
{
    // The product is taken in 64 bits, and the slice is made before the output is allocated, as
    // one byte of the body can become a double of eight.
    const std::uint64_t length = static_cast<std::uint64_t>(count) * ComponentSize(type);
    const ByteView bytes = SliceOf(m_body, byteOffset, length, m_file, "feature table: " + what);
    std::vector<double> out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = ReadComponent(bytes.data + i * ComponentSize(type), type);
    return out;
}

// Every number of a feature table places, turns, scales or colours what is
// drawn: a NaN or an infinity read from the body would reach the engine.
void FeatureTable::RequireFinite(const char* name, const std::vector<double>& values, size_t components,
                                 bool perElement) const
{
    // The index is turned back into an element for the message: with 3 components, value 7 lies in
    // element 2.
    for (size_t i = 0; i < values.size(); ++i)
        if (!std::isfinite(values[i]))
            Fail(std::string(name) + " holds a number that is not finite" +
                 (perElement ? " (element " + std::to_string(i / components) + ")" : std::string()));
}

// Returns nullopt only when the name is absent; a value that is present but unusable throws, so
// callers can tell a missing property from a broken one.
std::optional<std::vector<double>> FeatureTable::Global(const char* name, size_t components, ComponentType type) const
{
    const auto found = m_json.find(name);
    if (found == m_json.end())
        return std::nullopt;
    const gltf::Json& value = *found;
    if (components == 1 && value.is_number())
        return std::vector<double>{value.get<double>()};
    // Booleans join the numbers as 1 and 0, so that one return type serves flags too.
    if (components == 1 && value.is_boolean())
        return std::vector<double>{value.get<bool>() ? 1.0 : 0.0};
    if (value.is_array()) {
        if (value.size() != components)
            Fail(std::string(name) + " has " + std::to_string(value.size()) + " values, not " + std::to_string(components));
        std::vector<double> out;
        for (const gltf::Json& v : value) {
            if (!v.is_number())
                Fail(std::string(name) + " holds something that is not a number");
            out.push_back(v.get<double>());
        }
        return out;
    }
    // Only the offset of the reference is used; the component type is the caller's, whatever the
    // JSON may say.
    const std::optional<std::uint64_t> offset = ByteOffsetOf(value);
    if (!offset)
        Fail(std::string(name) + " is neither a value nor a byte offset into the binary body");
    std::vector<double> values = ReadBody(name, *offset, components, type);
    RequireFinite(name, values, components, false);
    return values;
}

std::optional<std::vector<double>> FeatureTable::PerElement(const char* name, size_t count, size_t components,
                                                            const std::vector<ComponentType>& allowed) const
{
    const auto found = m_json.find(name);
    if (found == m_json.end())
        return std::nullopt;
    const std::optional<std::uint64_t> offset = ByteOffsetOf(*found);
    if (!offset)
        Fail(std::string(name) + " needs a byte offset into the binary body");
    // The first allowed type is the default when none is named, so `allowed` must not be empty and
    // its order matters.
    ComponentType type = allowed.front();
    const auto named = found->find("componentType");
    if (named != found->end()) {
        // The name is resolved into a copy, and `type` changes only once the result is known to be
        // allowed.
        ComponentType t = type;
        const bool known = ComponentTypeNamed(*named, t);
        if (!known || std::find(allowed.begin(), allowed.end(), t) == allowed.end())
            Fail(std::string(name) + " has a component type it cannot have");
        type = t;
    }
    // Each element takes at least one byte, so this turns away impossible counts before they are
    // multiplied by the components.
    if (count > m_body.size)
        Fail(std::string(name) + ": " + std::to_string(count) + " elements cannot fit the " +
             std::to_string(m_body.size) + " bytes of the binary body");
    std::vector<double> values = ReadBody(name, *offset, count * components, type);
    RequireFinite(name, values, components, true);
    return values;
}

namespace {

// The property `name` from `given`, when it is there, checked for its count.
bool TakeGiven(const std::vector<BatchProperty>& given, const std::string& name, size_t featureCount,
               const std::string& file, BatchTable& table)
{
    // The first property of that name is taken, and a wrong count throws instead of falling back
    // to the JSON's own value.
    for (const BatchProperty& property : given) {
        if (property.name != name)
            continue;
        if (property.values.size() != featureCount)
            throw gltf::LoadError(file, "batch table property \"" + name + "\" has " +
                                            std::to_string(property.values.size()) + " values for " +
                                            std::to_string(featureCount) + " features");
        table.properties.push_back(property);
        return true;
    }
    return false;
}

// The extensions of a batch table that are read: the class hierarchy, and a
// point cloud's Draco properties (already decoded when `decoded`).
bool ReadExtension(const std::string& name, const gltf::Json& value, ByteView body, const std::string& file,
                   bool decoded, gltf::ReadBudget* budget, BatchTable& table)
{
    if (name == "3DTILES_batch_table_hierarchy") {
        // Relies on table.featureCount being set already. On false the caller lists the extension
        // as unread.
        table.hierarchy = ReadBatchHierarchy(value, body, table.featureCount, file, name, budget);
        return true;
    }
    // There is nothing to store here: the decoded values reach the table through TakeGiven, and
    // only then does the extension count as read.
    return decoded && name == "3DTILES_draco_point_compression";
}

} // namespace

std::vector<gltf::Json> ReadBinaryProperty(const gltf::Json& reference, ByteView body, size_t count,
                                           const std::string& file, const std::string& what, gltf::ReadBudget* budget)
{
    const std::optional<std::uint64_t> offset = ByteOffsetOf(reference);
    const auto typeName = reference.is_object() ? reference.find("componentType") : reference.end();
    const auto shape = reference.is_object() ? reference.find("type") : reference.end();
    // The initial value is never used for reading, since a missing or unknown componentType leaves
    // `typed` false and throws below.
    ComponentType type = ComponentType::Float;
    const bool typed = typeName != reference.end() && ComponentTypeNamed(*typeName, type);
    const size_t components = shape != reference.end() && shape->is_string() ? ComponentsOfType(shape->get<std::string>()) : 0;
    if (!offset || !typed || components == 0)
        throw gltf::LoadError(file, what + " is neither an array nor a binary reference with byteOffset, "
                                           "componentType and type");
    if (count > body.size)
        throw gltf::LoadError(file, what + ": " + std::to_string(count) + " features cannot fit the binary body");
    const size_t size = ComponentSize(type);
    const ByteView bytes = SliceOf(body, *offset, std::uint64_t(count) * components * size, file, what);
    // Every property may read the same bytes: each is charged for its own values.
    const std::uint64_t values = std::uint64_t(count) * (components > 1 ? components + 1 : 1);
    if (budget)
        budget->Take(values * gltf::kBytesPerJsonValue, file, what + " decoded (" + std::to_string(values) + " values)");
    std::vector<gltf::Json> out;
    out.reserve(count);
    for (size_t f = 0; f < count; ++f) {
        gltf::Json row = gltf::Json::array();
        for (size_t c = 0; c < components; ++c)
            row.push_back(ReadComponent(bytes.data + (f * components + c) * size, type));
        // A scalar is stored as a plain number and a vector as an array, the same shapes a JSON
        // property has per feature.
        out.push_back(components == 1 ? row[0] : row);
    }
    return out;
}

BatchTable ReadBatchTable(const std::string& file, ByteView json, ByteView body, size_t featureCount,
                          gltf::ReadBudget* budget, const std::vector<BatchProperty>& given)
{
    BatchTable table;
    // Set before the loop, because ReadExtension takes the count from the table.
    table.featureCount = featureCount;
    // Left non-const so that the arrays in it can be moved out below.
    gltf::Json parsed = ParseTableJson(file, json, "batch table", budget);
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        const std::string& name = it.key();
        if (name == "extensions" || name == "extras") {
            // Names found in extras are treated like extensions, and those that are not read are
            // remembered in `unread`. Neither key becomes a property itself.
            if (it->is_object())
                for (auto e = it->begin(); e != it->end(); ++e)
                    if (!ReadExtension(e.key(), e.value(), body, file, !given.empty(), budget, table))
                        table.unread.push_back(e.key());
            continue;
        }
        // Early tables held the hierarchy as a property of this name.
        if (name == "HIERARCHY") {
            table.hierarchy = ReadBatchHierarchy(*it, body, featureCount, file, name, budget);
            continue;
        }
        // A value the caller already decoded replaces what the JSON has under that name, so its
        // reference is not read from the body.
        if (TakeGiven(given, name, featureCount, file, table))
            continue;
        const std::string what = "batch table property \"" + name + "\"";
        BatchProperty property;
        property.name = name;
        if (it->is_array()) {
            // Properties are looked up by feature number, so an array has to have one value for
            // each feature.
            if (it->size() != featureCount)
                throw gltf::LoadError(file, what + " has " + std::to_string(it->size()) + " values for " +
                                                std::to_string(featureCount) + " features");
            // Moved, not copied: the parsed tree was charged once.
            property.values.assign(std::make_move_iterator(it->begin()), std::make_move_iterator(it->end()));
        } else {
            property.values = ReadBinaryProperty(*it, body, featureCount, file, what, budget);
        }
        table.properties.push_back(std::move(property));
    }
    return table;
}

} // namespace tiles
