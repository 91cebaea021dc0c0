/*
 * Builds the property row of a picked feature: the batch table's columns first, then AddClass adds
 * what the feature's class knows. A miss at any step before the row exists gives null.
 */
#include "FeatureProperties.h"

#include "FeatureModel.h"

namespace viewer {

namespace {

void AddClass(const tiles::BatchHierarchy& hierarchy, size_t feature, gltf::Json& row)
{
    if (feature >= hierarchy.classIds.size() || hierarchy.classIds[feature] >= hierarchy.classes.size())
        return;
    const tiles::HierarchyClass& c = hierarchy.classes[hierarchy.classIds[feature]];
    const size_t index = hierarchy.indexInClass[feature];
    // Replaces a table column that is itself named "class".
    row["class"] = c.name;
    // Values already in the row win over the class's value of the same name.
    for (size_t p = 0; p < c.properties.size(); ++p)
        if (!row.contains(c.properties[p]) && index < c.values[p].size())
            row[c.properties[p]] = c.values[p][index];
}

} // namespace

gltf::Json FeatureProperties(const std::deque<SceneModel>& models, const PickHit& hit)
{
    if (!hit.hit || hit.feature < 0)
        return nullptr;
    const SceneModel* m = FeatureModelOf(models, hit);
    if (!m || !m->batchTable)
        return nullptr;
    const tiles::BatchTable& table = *m->batchTable;
    const size_t feature = size_t(hit.feature);
    if (feature >= table.featureCount)
        return nullptr;
    gltf::Json row = gltf::Json::object();
    // A column too short for this feature is left out of the row.
    for (const tiles::BatchProperty& p : table.properties)
        if (feature < p.values.size())
            row[p.name] = p.values[feature];
    if (table.hierarchy)
        AddClass(*table.hierarchy, feature, row);
    return row;
}

} // namespace viewer
