// The feature table and the batch table of a tile: a JSON header and a
// binary body. A property is either written in the JSON (a number or an
// array) or refers into the body with a byte offset; every such reference
// is checked against the body's length before a byte is read.
#pragma once

#include "BatchHierarchy.h"
#include "TileBytes.h"

#include "gltf/Model.h"
#include "gltf/Resources.h"

#include <optional>
#include <string>
#include <vector>

namespace tiles {

enum class ComponentType { Byte, UnsignedByte, Short, UnsignedShort, Int, UnsignedInt, Float, Double };

size_t ComponentSize(ComponentType type);
// "UNSIGNED_SHORT" ... into `type`; false for a name that is none of them.
bool ComponentTypeNamed(const gltf::Json& name, ComponentType& type);

class FeatureTable {
public:
    FeatureTable() = default;
    // `file` names the tile in messages. An empty JSON part is an empty
    // table. Its parsed JSON is charged to `budget`, when given.
    FeatureTable(const std::string& file, ByteView json, ByteView body, gltf::ReadBudget* budget = nullptr);

    bool Has(const char* name) const;
    // A property that holds one value for the whole tile: `components`
    // numbers from the JSON, or from the body in `type`.
    std::optional<std::vector<double>> Global(const char* name, size_t components, ComponentType type) const;
    // A property with `components` values per element for `count` elements,
    // in the body; its JSON may name a component type among `allowed`
    // (the first is the default).
    std::optional<std::vector<double>> PerElement(const char* name, size_t count, size_t components,
                                                  const std::vector<ComponentType>& allowed) const;
    const gltf::Json& Json() const { return m_json; }

private:
    std::vector<double> ReadBody(const std::string& what, std::uint64_t byteOffset, size_t count,
                                 ComponentType type) const;
    void RequireFinite(const char* name, const std::vector<double>& values, size_t components, bool perElement) const;
    [[noreturn]] void Fail(const std::string& message) const;

    std::string m_file;
    gltf::Json m_json = gltf::Json::object();
    ByteView m_body;
};

// One batch-table property: its values, row by row, as JSON values.
struct BatchProperty {
    std::string name;
    std::vector<gltf::Json> values;
};

struct BatchTable {
    size_t featureCount = 0;
    std::vector<BatchProperty> properties;
    // Extensions of the table that are not read.
    std::vector<std::string> unread;
    // Classes of the features and their ancestors, when the table has them.
    std::optional<BatchHierarchy> hierarchy;
};

// Every property must have exactly `featureCount` values. What the table
// parses and decodes to is charged to `budget`, when given. `given` holds
// properties decoded elsewhere (a point cloud's Draco bitstream): they stand
// in for the table's entries of their names.
BatchTable ReadBatchTable(const std::string& file, ByteView json, ByteView body, size_t featureCount,
                          gltf::ReadBudget* budget = nullptr, const std::vector<BatchProperty>& given = {});

// `count` values of a binary property ({byteOffset, componentType, type})
// read from `body`, charged to `budget` when given; `what` names it in messages.
std::vector<gltf::Json> ReadBinaryProperty(const gltf::Json& reference, ByteView body, size_t count,
                                           const std::string& file, const std::string& what,
                                           gltf::ReadBudget* budget = nullptr);

// The JSON part of a table, parsed; an empty part (or one of spaces, as
// padding leaves it) is an empty object.
gltf::Json ParseTableJson(const std::string& file, ByteView json, const std::string& what,
                          gltf::ReadBudget* budget = nullptr);

} // namespace tiles
