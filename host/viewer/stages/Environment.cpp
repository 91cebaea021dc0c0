/*
 * Gives a model image-based lighting from a built-in studio sky or from an environment image on
 * disk. The source is turned into linear RGB, prefiltered into a chain of levels and packed as one
 * float image. Maps and pixels are kept in the object, so the costly work is done once and later
 * models only get their own image, sampler and texture entries. The lighting is then added to the
 * model under the id of that texture.
 */
#include "Environment.h"

#include "EnvironmentMaps.h"
#include "ExitCodes.h"

#include "gltf2/PbrImageLighting.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

#include <OgreImage.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace viewer {

namespace {

constexpr const char* kEnvironmentId = "viewer/environment";
constexpr int kSkyWidth = 256;

std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ViewerError(kExitInput, path + ": the environment image cannot be read");
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Decoded by the library (its checks of the header first); colours of a
// format that is not floating point are taken as sRGB.
EquirectImage DecodeEquirect(const std::string& path)
{
    std::vector<std::uint8_t> bytes = ReadFile(path);
    void* decoded = nullptr;
    // The empty check comes first, so the decoder is never handed a buffer without bytes.
    if (bytes.empty() || !CCreateGLTFObj::ImageToMipmap(bytes.data(), unsigned(bytes.size()), decoded) || !decoded)
        throw ViewerError(kExitInput, path + ": the environment is not an image the engine can decode");
    // Freed however the copy below ends.
    const std::unique_ptr<void, void (*)(void*)> held(decoded, CCreateGLTFObj::DestoryImage);
    // Borrowed from `held`, so it must not be used beyond this function; the colours are copied
    // out.
    const Ogre::Image& image = *static_cast<Ogre::Image*>(decoded);
    const bool linear = Ogre::PixelUtil::isFloatingPoint(image.getFormat());
    EquirectImage out{int(image.getWidth()), int(image.getHeight()), {}};
    out.rgb.reserve(size_t(out.width) * size_t(out.height) * 3);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const Ogre::ColourValue c = image.getColourAt(size_t(x), size_t(y), 0);
            for (float channel : {c.r, c.g, c.b}) {
                // NaN, infinities and negatives become 0, as one bad texel would spread through
                // the filtering and a negative base makes pow return NaN. A stored 0.5 becomes
                // about 0.22 unless the format is floating point.
                const float finite = std::isfinite(channel) ? std::max(channel, 0.0f) : 0.0f;
                out.rgb.push_back(linear ? finite : std::pow(finite, 2.2f));
            }
        }
    return out;
}

gltf::Image::Pixels ChainPixels(const EnvironmentMaps& maps)
{
    gltf::Image::Pixels pixels;
    pixels.name = kEnvironmentId;
    pixels.width = maps.width;
    // The levels lie one below another in a single image: 5 levels of height 128 make it 640 high.
    pixels.height = maps.levelHeight * maps.levels;
    pixels.format = Ogre::PF_FLOAT32_RGB;
    auto data = std::make_shared<std::vector<std::uint8_t>>(maps.stacked.size() * sizeof(float));
    std::memcpy(data->data(), maps.stacked.data(), data->size());
    pixels.data = std::move(data);
    return pixels;
}

void AddChainTexture(gltf::Model& model, const gltf::Image::Pixels& pixels)
{
    gltf::Image& image = model.images.Add(kEnvironmentId);
    image.name = image.id;
    image.source = "the viewer's environment";
    image.computed = pixels;
    gltf::Sampler& sampler = model.samplers.Add(kEnvironmentId);
    sampler.magFilter = gltf::gl::LINEAR;
    // Plain linear filtering uses no mipmaps; the levels are regions of this one image, which
    // mipmaps would blend together.
    sampler.minFilter = gltf::gl::LINEAR;
    gltf::Texture& texture = model.textures.Add(kEnvironmentId);
    texture.source = kEnvironmentId;
    texture.sampler = kEnvironmentId;
}

} // namespace

void EnvironmentLight::Light(gltf::Model& model)
{
    const bool studio = m_choice.empty();
    if (m_choice == "none" || !gltf2::WantsImageLighting(model, !studio))
        return;
    // Filled only once a model wants the lighting, so an unreadable image raises its error here,
    // not earlier. When decoding throws, m_maps stays unset and the next call tries again.
    if (!m_maps) {
        m_maps = PrefilterEnvironment(studio ? StudioSky(kSkyWidth, kSkyWidth / 2) : DecodeEquirect(m_choice));
        m_pixels = ChainPixels(*m_maps);
    }
    AddChainTexture(model, m_pixels);
    gltf2::AddImageLighting(model, {kEnvironmentId, m_maps->levels, m_maps->levelHeight, m_maps->irradiance, !studio});
}

} // namespace viewer
