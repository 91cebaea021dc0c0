/*
 * Compares the extension names a document lists with a fixed table, throwing for an unknown name
 * that is required and noting one that is merely used.
 */
#include "Extensions.h"

#include "gltf/LoadError.h"

namespace gltf2 {

namespace {

// Listing a name silences both the refusal and the note, so it belongs here only when the loader
// handles it. The comparison is exact, including case.
const char* const kKnown[] = {
    "KHR_materials_unlit",        "KHR_texture_transform",  "KHR_materials_emissive_strength",
    "KHR_mesh_quantization",      "KHR_draco_mesh_compression", "EXT_meshopt_compression",
    "KHR_techniques_webgl",       "KHR_lights_punctual",    "EXT_mesh_gpu_instancing",
    "KHR_materials_variants",     "CESIUM_RTC",
    "KHR_materials_pbrSpecularGlossiness",
    "KHR_materials_ior",
    "KHR_materials_specular",
    "KHR_materials_clearcoat",
    "KHR_materials_sheen",
    "KHR_materials_transmission",
    "KHR_materials_volume",
};

} // namespace

bool IsKnownExtension(const std::string& name)
{
    for (const char* known : kKnown)
        if (name == known)
            return true;
    return false;
}

void CheckExtensions(const tinygltf::Model& document, gltf::Model& model)
{
    // Both lists are copied before the checks, so the model has them even when the next loop
    // throws.
    model.extensionsUsed = document.extensionsUsed;
    model.extensionsRequired = document.extensionsRequired;
    // Goes before the used names, as a required extension is listed among those too and must end
    // the load, not just be noted.
    for (const std::string& name : document.extensionsRequired)
        if (!IsKnownExtension(name))
            throw gltf::LoadError(model.path, "requires the glTF extension " + name + ", which this viewer does not support",
                                  gltf::LoadErrorKind::UnsupportedExtension);
    for (const std::string& name : document.extensionsUsed)
        if (!IsKnownExtension(name))
            model.NoteUnsupported("extension " + name);
}

} // namespace gltf2
