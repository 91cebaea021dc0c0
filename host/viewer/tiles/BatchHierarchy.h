// The class hierarchy of a batch table (3DTILES_batch_table_hierarchy, and
// the early top-level HIERARCHY property of the same content): instances
// of named classes, each with its class's properties and with parents among
// the instances; the tile's features are the first instances.
#pragma once

#include "TileBytes.h"

#include "gltf/Model.h"
#include "gltf/Resources.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tiles {

struct HierarchyClass {
    std::string name;
    size_t length = 0; // its instances
    std::vector<std::string> properties;
    std::vector<std::vector<gltf::Json>> values; // per property, per instance of the class
};

struct BatchHierarchy {
    std::vector<HierarchyClass> classes;
    std::vector<std::uint32_t> classIds;              // per instance
    std::vector<std::uint32_t> indexInClass;          // per instance
    std::vector<std::vector<std::uint32_t>> parents;  // per instance; an instance that is its own parent has none
    std::string form;                                 // "3DTILES_batch_table_hierarchy" or "HIERARCHY"

    // True when instance `instance` is of class `name` or descends from one.
    bool IsOfClass(size_t instance, const std::string& name) const;
};

// The hierarchy in `json` (the extension's object or HIERARCHY's value),
// its binary references read from `body`; at least `featureCount`
// instances. What its binary values and its instances decode to is charged
// to `budget`, when given, before it is made. Throws LoadError naming
// `file` and what does not fit.
BatchHierarchy ReadBatchHierarchy(const gltf::Json& json, ByteView body, size_t featureCount, const std::string& file,
                                  const std::string& form, gltf::ReadBudget* budget = nullptr);

} // namespace tiles
