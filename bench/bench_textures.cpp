// Item 4: textures with the library's own mipmaps (CreateTextureEx) and the
// image utilities (ImageToMipmap) on a 2048 x 2048 PNG, held against
// CreateTexture of the same bytes with the engine's own mip generation.
#include "BenchEngine.h"
#include "BenchImages.h"
#include "VexaOgreAppGLTF/CreateGLTFObj.h"
#include "BenchReport.h"

#include <benchmark/benchmark.h>

#include <OgreDataStream.h>
#include <OgreImage.h>

#include <chrono>
#include <stdexcept>
#include <vector>

namespace {

using vexabench::BenchEngine;
using Clock = std::chrono::steady_clock;

const int kSize = 2048;
// The library's chain has five levels below the full-size one at this
// size; the engine is asked for as many.
const int kEngineMipmaps = 5;
const CString kTextureName("BenchTexture");

const std::vector<std::uint8_t>& Png()
{
    static const std::vector<std::uint8_t> png = vexabench::MakePng(kSize, kSize);
    return png;
}

void* PngData()
{
    return const_cast<std::uint8_t*>(Png().data());
}

unsigned int PngSize()
{
    return static_cast<unsigned int>(Png().size());
}

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A texture is complete when the driver has finished the upload and, for
// the engine's path, the mip generation; both are waited for. Removing it
// again is not measured.
template <class Create>
double TimeTexture(Create create)
{
    const Clock::time_point start = Clock::now();
    const bool made = create();
    BenchEngine::Get().FinishGpuWork();
    const double seconds = Seconds(start);
    CCreateGLTFObj::DestoryTexture(kTextureName);
    BenchEngine::Get().FinishGpuWork();
    if (!made)
        throw std::runtime_error("texture creation failed");
    return seconds;
}

double EngineMips()
{
    return TimeTexture([] { return CCreateGLTFObj::CreateTexture(kTextureName, PngData(), PngSize(), kEngineMipmaps); });
}

double LibraryMips()
{
    return TimeTexture([] { return CCreateGLTFObj::CreateTextureEx(kTextureName, PngData(), PngSize()); });
}

// The host's road through the image object: decode with mipmaps, upload.
double ImageObjectThenTexture()
{
    return TimeTexture([] {
        void* image = nullptr;
        if (!CCreateGLTFObj::ImageToMipmap(PngData(), PngSize(), image))
            return false;
        const bool made = CCreateGLTFObj::CreateTexture(kTextureName, image);
        CCreateGLTFObj::DestoryImage(image);
        return made;
    });
}

double LevelBuffer()
{
    unsigned char* levels = nullptr;
    unsigned int total = 0;
    int width = 0, height = 0, format = 0, count = 0;
    const Clock::time_point start = Clock::now();
    const bool made = CCreateGLTFObj::ImageToMipmap(PngData(), PngSize(), levels, total, width, height, format, count);
    const double seconds = Seconds(start);
    delete[] levels;
    if (!made)
        throw std::runtime_error("ImageToMipmap failed");
    return seconds;
}

double ImageObject()
{
    void* image = nullptr;
    const Clock::time_point start = Clock::now();
    const bool made = CCreateGLTFObj::ImageToMipmap(PngData(), PngSize(), image);
    const double seconds = Seconds(start);
    CCreateGLTFObj::DestoryImage(image);
    if (!made)
        throw std::runtime_error("ImageToMipmap failed");
    return seconds;
}

// What decoding alone costs: the floor under every path.
double DecodeOnly()
{
    const Clock::time_point start = Clock::now();
    Ogre::DataStreamPtr encoded = std::make_shared<Ogre::MemoryDataStream>(PngData(), PngSize(), false, true);
    Ogre::Image image;
    image.load(encoded, "png");
    benchmark::DoNotOptimize(image.getData());
    return Seconds(start);
}

const bool registered = [] {
    struct Pair {
        const char* name;
        double (*subject)();
        const char* what;
        vexabench::Goal goal;
    };
    const std::vector<Pair> pairs = {
        {"CreateTextureEx", LibraryMips, "CreateTextureEx (library mips)", vexabench::Goal::AtMost},
        {"ImageToMipmap_levels", LevelBuffer, "ImageToMipmap, level buffer", vexabench::Goal::AtMost},
        {"ImageToMipmap_image", ImageObject, "ImageToMipmap, image object", vexabench::Goal::AtMost},
        {"ImageToMipmap_image_then_CreateTexture", ImageObjectThenTexture,
         "ImageToMipmap image object, then CreateTexture of it", vexabench::Goal::ReportOnly},
        {"decode_only", DecodeOnly, "PNG decoding alone (engine codec)", vexabench::Goal::ReportOnly},
    };
    for (const Pair& pair : pairs) {
        const std::string name = std::string("Textures/") + pair.name + "_vs_CreateTexture";
        benchmark::RegisterBenchmark(name.c_str(),
                                     [subject = pair.subject](benchmark::State& state) {
                                         Png();
                                         vexabench::RunPaired(state, subject, EngineMips);
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.5);
        vexabench::Compare(vexabench::PairedComparison("4", std::string(pair.what) + ", 2048x2048 PNG", name,
                                                       pair.name, "CreateTexture (engine mips)", pair.goal, 1.5));
    }
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    return vexabench::RunBenchmarks(argc, argv, true);
}
