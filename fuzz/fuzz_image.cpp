// The image utilities on arbitrary host bytes: both forms of ImageToMipmap,
// which decode, resize and build mip levels without a render system. The
// eight-argument form lets the engine's decoding exception reach the caller
// by design; anything else (a crash, a sanitizer report, another exception)
// is a finding.
#include "FuzzEngine.h"
#include "HostBytes.h"

#include <VexaOgreAppGLTF/CreateGLTFObj.h>

#include <OgreException.h>

#include <cstdint>

namespace {

void LevelBufferForm(void* data, unsigned int size)
{
    unsigned char* levels = nullptr;
    unsigned int total = 0;
    int width = 0, height = 0, format = 0, levelCount = 0;
    try {
        if (CCreateGLTFObj::ImageToMipmap(data, size, levels, total, width, height, format, levelCount))
            delete[] levels;
    } catch (const Ogre::Exception&) {
    }
}

void ImageObjectForm(void* data, unsigned int size)
{
    void* image = nullptr;
    if (CCreateGLTFObj::ImageToMipmap(data, size, image))
        CCreateGLTFObj::DestoryImage(image);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vexafuzz::StartEngine(vexafuzz::Renderer::None);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    vexafuzz::HostBytes host(data, data + size);
    LevelBufferForm(host.Data(), host.Size());
    ImageObjectForm(host.Data(), host.Size());
    return 0;
}
