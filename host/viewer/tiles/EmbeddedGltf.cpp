/*
 * Loads glTF from bytes in memory and sends it down one of two roads by the version it states. A
 * binary container shows its version in its header, while a JSON document has to be parsed first.
 * Whatever does not say 2 is read as glTF 1.0.
 */
#include "EmbeddedGltf.h"

#include "gltf/LegacyBodyBuffer.h"
#include "gltf/Leniency.h"
#include "gltf/Loader.h"
#include "gltf/Parser.h"
#include "gltf/Resources.h"
#include "gltf/Validate.h"
#include "gltf2/Loader2.h"

namespace tiles {

namespace {

// Looks at the first character alone, so "2.0" and "2.1" both match. A missing asset, or a version
// that is not a string, counts as not 2.
bool SaysVersion2(const gltf::Json& document)
{
    const auto asset = document.find("asset");
    if (asset == document.end() || !asset->is_object())
        return false;
    const auto version = asset->find("version");
    return version != asset->end() && version->is_string() && version->get<std::string>().compare(0, 1, "2") == 0;
}

bool IsVersion2Container(const Bytes& bytes)
{
    // The version is the four bytes after the magic, so eight bytes must be there before it is
    // read.
    return gltf::IsBinaryContainer(bytes) && bytes.size() >= 8 && ReadU32(bytes.data() + 4) == 2;
}

// glTF 1.0: a binary container, or the JSON document already parsed.
gltf::Model LoadVersion1(const Bytes& bytes, const std::string& name, const std::string& folder, gltf::Json document,
                         gltf::ReadBudget* budget)
{
    gltf::Model model;
    const gltf::LenientReadings lenient(model.lenient);
    model.path = name;
    model.folder = folder;
    model.binary = gltf::IsBinaryContainer(bytes);
    // Declared outside the branch because ParseDocument is given a pointer to its body.
    gltf::BinaryContainer container;
    if (model.binary) {
        container = gltf::SplitBinaryContainer(bytes, name);
        document = gltf::ParseJsonText(name, container.json.data(), container.json.size(), budget);
        gltf::RenameEarlyBodyBuffer(document, name);
    }
    const gltf::ResourceResolver resolver(name, folder, budget);
    gltf::ParseDocument(document, resolver, model.binary ? &container.body : nullptr, model);
    gltf::ValidateModel(model);
    return model;
}

} // namespace

gltf::Model LoadGltfBytes(const Bytes& bytes, const std::string& name, const std::string& folder,
                          gltf::ReadBudget* budget)
{
    // Tiles written after glTF 2.0 carry it; it takes the viewer's 2.0 road.
    if (IsVersion2Container(bytes))
        return gltf2::LoadModel2(name, folder, bytes, {}, budget, std::nullopt);
    // Stays empty for a binary container, whose JSON LoadVersion1 splits off and parses itself.
    gltf::Json document;
    if (!gltf::IsBinaryContainer(bytes)) {
        gltf::RequireJsonText(reinterpret_cast<const char*>(bytes.data()), bytes.size(), name);
        document = gltf::ParseJsonText(name, reinterpret_cast<const char*>(bytes.data()), bytes.size(), budget);
        // The parsed document only decides the version here: the 2.0 loader is handed the bytes
        // again.
        if (SaysVersion2(document))
            return gltf2::LoadModel2(name, folder, bytes, {}, budget, std::nullopt);
    }
    return LoadVersion1(bytes, name, folder, std::move(document), budget);
}

} // namespace tiles
