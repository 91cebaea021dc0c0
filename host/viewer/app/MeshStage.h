// glTF meshes become shader meshes the first time a node shows them: one
// sub-mesh per primitive (or per chunk of a primitive too large for 16-bit
// indices), with the streams its material's technique reads.
#pragma once

#include "MaterialStage.h"
#include "Names.h"
#include "Notes.h"

#include "gltf/Model.h"

#include <map>
#include <string>

namespace viewer {

class MeshStage {
public:
    MeshStage(const gltf::Model& model, const Names& names, Notes& notes, MaterialStage& materials)
        : m_model(model), m_names(names), m_notes(notes), m_materials(materials)
    {
    }

    // The mesh's engine name, or empty when none of its primitives can be shown.
    const std::string& Ensure(const std::string& meshId);

    size_t SubMeshCount() const { return m_subMeshes; }

private:
    bool AddPrimitive(const gltf::Primitive& primitive, std::array<double, 3>& min, std::array<double, 3>& max);

    const gltf::Model& m_model;
    const Names& m_names;
    Notes& m_notes;
    MaterialStage& m_materials;
    std::map<std::string, std::string> m_built;
    size_t m_subMeshes = 0;
};

} // namespace viewer
