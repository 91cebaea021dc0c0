#include "EmbeddedGltf.h"

#include "gltf/Loader.h"
#include "gltf/Parser.h"
#include "gltf/Resources.h"
#include "gltf/Validate.h"

namespace tiles {

gltf::Model LoadGltfBytes(const Bytes& bytes, const std::string& name, const std::string& folder)
{
    gltf::Model model;
    model.path = name;
    model.folder = folder;
    model.binary = gltf::IsBinaryContainer(bytes);
    gltf::BinaryContainer container;
    gltf::Json document;
    if (model.binary) {
        container = gltf::SplitBinaryContainer(bytes, name);
        document = gltf::ParseJsonText(name, container.json.data(), container.json.size());
    } else {
        document = gltf::ParseJsonText(name, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    const gltf::ResourceResolver resolver(name, folder);
    gltf::ParseDocument(document, resolver, model.binary ? &container.body : nullptr, model);
    gltf::ValidateModel(model);
    return model;
}

} // namespace tiles
