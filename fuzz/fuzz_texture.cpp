// Texture creation from arbitrary host bytes on a real render system: the
// encoded CreateTexture, both CreateTextureEx forms, the image-object
// CreateTexture fed by ImageToMipmap, and the raw-pixel CreateTexture with
// its width, height, format and mipmap count taken from the first four
// bytes. The last input byte chooses the mipmap count and the maximum width
// of the encoded forms, so that those paths are searched too. Every texture
// made is destroyed again, so that the engine's state stays the same from
// one input to the next.
#include "FuzzEngine.h"
#include "HostBytes.h"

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

// Sizes up to 64 and every pixel format number, a few beyond the last; the
// rest of the input is the pixel buffer, of exactly its own length.
void RawPixelForm(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < 4)
        return;
    const int width = bytes[0] % 65;
    const int height = bytes[1] % 65;
    const int format = bytes[2] % 64;
    const int mipmaps = static_cast<int>(bytes[3] % 16) - 1;
    vexafuzz::HostBytes pixels(bytes.begin() + 4, bytes.end());
    if (CCreateGLTFObj::CreateTexture(kName, pixels.Data(), pixels.Size(), width, height, format, mipmaps))
        CCreateGLTFObj::DestoryTexture(kName);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vexafuzz::StartEngine(vexafuzz::Renderer::HiddenGL);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    vexafuzz::HostBytes host(data, data + size);
    const Choices choices = ChoicesFrom(host.Bytes());
    EncodedForm(host.Data(), host.Size(), choices);
    LibraryMipmapForm(host.Data(), host.Size());
    LimitedWidthForm(host.Data(), host.Size(), choices);
    ImageObjectForm(host.Data(), host.Size());
    RawPixelForm(host.Bytes());
    return 0;
}
