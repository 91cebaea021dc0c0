// Texture creation from arbitrary encoded host bytes on a real render
// system: the encoded CreateTexture, both CreateTextureEx forms and the
// image-object CreateTexture fed by ImageToMipmap. The last input byte
// chooses the mipmap count and the maximum width, so that those paths are
// searched too. Every texture made is destroyed again, so that the engine's
// state stays the same from one input to the next.
#include "FuzzEngine.h"

#include <VexaOgreAppGLTF/CreateGLTFObj.h>

#include <OgreException.h>

#include <cstdint>
#include <vector>

namespace {

const CString kName("fuzz-texture");

struct Choices {
    int mipmaps;
    unsigned int maxWidth;
};

Choices ChoicesFrom(const std::vector<std::uint8_t>& bytes)
{
    const unsigned last = bytes.empty() ? 0u : bytes.back();
    return Choices{static_cast<int>(last & 7u) - 1, 1u + (last >> 3) * 9u};
}

void EncodedForm(void* data, unsigned int size, const Choices& choices)
{
    if (CCreateGLTFObj::CreateTexture(kName, data, size, choices.mipmaps))
        CCreateGLTFObj::DestoryTexture(kName);
}

void LibraryMipmapForm(void* data, unsigned int size)
{
    // Decoding errors of this form reach the caller by design.
    try {
        if (CCreateGLTFObj::CreateTextureEx(kName, data, size))
            CCreateGLTFObj::DestoryTexture(kName);
    } catch (const Ogre::Exception&) {
    }
}

void LimitedWidthForm(void* data, unsigned int size, const Choices& choices)
{
    if (CCreateGLTFObj::CreateTextureEx(kName, data, size, choices.maxWidth, choices.mipmaps))
        CCreateGLTFObj::DestoryTexture(kName);
}

void ImageObjectForm(void* data, unsigned int size)
{
    void* image = nullptr;
    if (!CCreateGLTFObj::ImageToMipmap(data, size, image))
        return;
    if (CCreateGLTFObj::CreateTexture(kName, image))
        CCreateGLTFObj::DestoryTexture(kName);
    CCreateGLTFObj::DestoryImage(image);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vexafuzz::StartEngine(vexafuzz::Renderer::HiddenGL);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    static std::uint8_t empty = 0;
    void* host = size ? static_cast<void*>(bytes.data()) : static_cast<void*>(&empty);
    const unsigned int length = static_cast<unsigned int>(size);
    const Choices choices = ChoicesFrom(bytes);
    EncodedForm(host, length, choices);
    LibraryMipmapForm(host, length);
    LimitedWidthForm(host, length, choices);
    ImageObjectForm(host, length);
    return 0;
}
