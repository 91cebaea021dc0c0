// The image utilities on arbitrary host bytes: both forms of ImageToMipmap,
// which decode, resize and build mip levels without a render system. The
// eight-argument form lets the engine's decoding exception reach the caller
// by design; anything else (a crash, a sanitizer report, another exception)
// is a finding.
#include "FuzzEngine.h"
#include "InputScreen.h"

#include <VexaOgreAppGLTF/CreateGLTFObj.h>

#include <OgreException.h>

#include <cstdint>
#include <vector>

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
    if (!vexafuzz::WorthDecoding(data, size))
        return -1; // not added to the corpus
    // A copy of exactly `size` bytes, so that reading past the host's data
    // shows as a heap overflow; empty input still comes with a valid pointer.
    std::vector<std::uint8_t> bytes(data, data + size);
    static std::uint8_t empty = 0;
    void* host = size ? static_cast<void*>(bytes.data()) : static_cast<void*>(&empty);
    LevelBufferForm(host, static_cast<unsigned int>(size));
    ImageObjectForm(host, static_cast<unsigned int>(size));
    return 0;
}
