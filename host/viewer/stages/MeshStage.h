// glTF meshes become shader meshes the first time a node shows them: one
// sub-mesh per primitive (or per chunk of a primitive too large for 16-bit
// indices), with the streams its material's technique reads. A mesh whose
// materials are made for each entity is built for each entity as well, since
// a sub-mesh names its material.
#pragma once

#include "MaterialStage.h"
#include "Names.h"
#include "Notes.h"

#include "gltf/Model.h"
#include "gltf/SceneGraph.h"

#include <map>
#include <string>

namespace viewer {

class MeshStage {
public:
    MeshStage(const gltf::Model& model, const Names& names, Notes& notes, MaterialStage& materials)
        : m_model(model), m_names(names), m_notes(notes), m_materials(materials)
    {
    }

    // The mesh's engine name for the placed node, or empty when none of its
    // primitives can be shown.
    const std::string& Ensure(const std::string& meshId, const gltf::PlacedNode& entity);

    size_t SubMeshCount() const { return m_subMeshes; }

    // True when a primitive of the mesh is blended over what lies behind.
    bool Translucent(const std::string& meshId) const;

private:
    bool AddPrimitive(const gltf::Primitive& primitive, const gltf::PlacedNode& entity, std::array<double, 3>& min,
                      std::array<double, 3>& max);

    const gltf::Model& m_model;
    const Names& m_names;
    Notes& m_notes;
    MaterialStage& m_materials;
    std::map<std::string, std::string> m_built;
    size_t m_subMeshes = 0;
};

} // namespace viewer
