/*
 * Runs the whole load in a fixed order: the bytes are parsed into a tinygltf document, that
 * document is converted into the model, and the model is validated last, once everything is in
 * place. The progress callback may be empty and is tested before each use.
 */
#include "Loader2.h"

#include "Convert.h"
#include "Reading.h"

#include "gltf/Validate.h"

#include <cstring>

namespace gltf2 {

gltf::Model LoadModel2(const std::string& path, const std::string& folder, const std::vector<std::uint8_t>& bytes,
                       const gltf::Progress& progress, gltf::ReadBudget* budget, std::optional<double> moment,
                       const gltf::Json* json, const std::string& variant)
{
    gltf::Model model;
    model.path = path;
    model.folder = folder;
    model.version = "2.0";
    // The length is tested first so that memcmp does not read past the end of a shorter file.
    model.binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    if (progress)
        progress("parsing", 0.3);
    tinygltf::Model document = ReadDocument(path, folder, bytes, budget, json);
    if (progress)
        progress("converting", 0.5);
    ConvertDocument(document, model, moment, variant, budget);
    if (progress)
        progress("checking", 0.8);
    gltf::ValidateModel(model);
    if (progress)
        progress("loaded", 1.0);
    return model;
}

} // namespace gltf2
