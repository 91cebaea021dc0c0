/*
 * Creates an engine texture from a model's image on first request and returns the same name
 * afterwards.
 */
#include "TextureStage.h"

#include "ExitCodes.h"

#include "gltf/LoadError.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

namespace viewer {

namespace {

constexpr int kEngineDefaultMipmaps = -1;

} // namespace

std::string TextureStage::Ensure(const std::string& imageId)
{
    const std::string name = m_names.Texture(imageId);
    if (m_made.count(name))
        return name;
    // The id must be one the model has, since the result of Find is dereferenced unchecked.
    const gltf::Image& image = *m_model.images.Find(imageId);
    // Copied because the image is const, while CreateTexture is handed a writable pointer.
    std::vector<std::uint8_t> bytes = image.bytes;
    const bool made = !bytes.empty() &&
                      CCreateGLTFObj::CreateTexture(CString(name), bytes.data(), static_cast<unsigned>(bytes.size()),
                                                    kEngineDefaultMipmaps);
    if (!made)
        throw ViewerError(kExitInput, m_model.path + ": image " + gltf::Quote(imageId) + " (" + image.source +
                                          ") is not an image the engine can decode");
    // Recorded only on success; a failed image throws above.
    m_made.insert(name);
    return name;
}

} // namespace viewer
