#include "TextureStage.h"

#include "ExitCodes.h"

#include "gltf/LoadError.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>

namespace viewer {

namespace {

constexpr int kEngineDefaultMipmaps = -1;
constexpr std::uint64_t kDecodedBytesPerPixel = 4;     // the most the codecs decode 8-bit channels to
constexpr std::uint64_t kDecodedBytesPerDeepPixel = 8; // 16-bit channels, as four shorts

struct ImageSize {
    int width = 0;
    int height = 0;
    bool deep = false; // 16 bits a channel
};

// The size the image's header states, read without decoding it; zero for a
// format the reader does not know (the engine's codecs may still).
ImageSize HeaderSize(const std::vector<std::uint8_t>& bytes)
{
    ImageSize size;
    int channels = 0;
    if (bytes.size() > INT_MAX ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &size.width, &size.height, &channels))
        return {};
    size.deep = stbi_is_16_bit_from_memory(bytes.data(), static_cast<int>(bytes.size())) != 0;
    return size;
}

std::string Describe(const ImageSize& size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

} // namespace

bool TextureStage::Create(const std::string& name, const std::string& imageId, const gltf::Image& image)
{
    const gltf::Image::Pixels& computed = image.computed;
    if (computed.data) // a name the engine has already is kept as it is
        return CCreateGLTFObj::CreateTexture(CString(name), const_cast<std::uint8_t*>(computed.data->data()),
                                             static_cast<unsigned>(computed.data->size()), computed.width,
                                             computed.height, computed.format, computed.mipmaps);
    // The library copies the bytes and leaves them as they are.
    void* bytes = const_cast<std::uint8_t*>(image.bytes.data());
    const unsigned length = static_cast<unsigned>(image.bytes.size());
    const ImageSize size = HeaderSize(image.bytes);
    if (m_limits.budget && size.width > 0)
        m_limits.budget->Take(std::uint64_t(size.width) * std::uint64_t(size.height) *
                                  (size.deep ? kDecodedBytesPerDeepPixel : kDecodedBytesPerPixel),
                              m_model.path, "image " + gltf::Quote(imageId) + " (" + Describe(size) + ", decoded)");
    const int limit = m_limits.maxSize;
    if (size.width <= limit && size.height <= limit)
        return CCreateGLTFObj::CreateTexture(CString(name), bytes, length, kEngineDefaultMipmaps);
    // The library limits the width and scales the height with it: a width
    // that makes the height fit as well.
    const std::uint64_t maxWidth =
        size.width >= size.height ? limit : std::max<std::uint64_t>(1, std::uint64_t(size.width) * limit / size.height);
    m_notes.Say("image " + gltf::Quote(imageId) + " (" + Describe(size) + ") is reduced to at most " +
                std::to_string(limit) + " pixels a side (--max-texture-size)");
    return CCreateGLTFObj::CreateTextureEx(CString(name), bytes, length, static_cast<unsigned>(maxWidth),
                                           kEngineDefaultMipmaps);
}

std::string TextureStage::Ensure(const std::string& imageId)
{
    const gltf::Image& image = *m_model.images.Find(imageId);
    const std::string name = image.computed.data ? image.computed.name : m_names.Texture(imageId);
    if (m_made.count(name))
        return name;
    if ((image.bytes.empty() && !image.computed.data) || !Create(name, imageId, image))
        throw ViewerError(kExitInput, m_model.path + ": image " + gltf::Quote(imageId) + " (" + image.source +
                                          ") is not an image the engine can decode");
    m_made.insert(name);
    return name;
}

} // namespace viewer
