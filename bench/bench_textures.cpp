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

// The texture is complete when the driver has finished the upload and, for
// the engine's path, the mip generation; both are waited for.
template <class Create>
void TimeTextureCreation(benchmark::State& state, Create create)
{
    Png();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!create())
            state.SkipWithError("texture creation failed");
        BenchEngine::Get().FinishGpuWork();
        state.SetIterationTime(Seconds(start));
        CCreateGLTFObj::DestoryTexture(kTextureName);
        BenchEngine::Get().FinishGpuWork();
    }
    state.counters["png_bytes"] = static_cast<double>(PngSize());
}

void BM_CreateTextureEngineMips(benchmark::State& state)
{
    TimeTextureCreation(state,
                        [] { return CCreateGLTFObj::CreateTexture(kTextureName, PngData(), PngSize(), kEngineMipmaps); });
}

void BM_CreateTextureEx(benchmark::State& state)
{
    TimeTextureCreation(state, [] { return CCreateGLTFObj::CreateTextureEx(kTextureName, PngData(), PngSize()); });
}

// The host's road through the image object: decode with mipmaps, upload.
void BM_ImageObjectToTexture(benchmark::State& state)
{
    TimeTextureCreation(state, [] {
        void* image = nullptr;
        if (!CCreateGLTFObj::ImageToMipmap(PngData(), PngSize(), image))
            return false;
        const bool made = CCreateGLTFObj::CreateTexture(kTextureName, image);
        CCreateGLTFObj::DestoryImage(image);
        return made;
    });
}

void BM_ImageToMipmapLevels(benchmark::State& state)
{
    Png();
    for (auto _ : state) {
        unsigned char* levels = nullptr;
        unsigned int total = 0;
        int width = 0, height = 0, format = 0, count = 0;
        const Clock::time_point start = Clock::now();
        if (!CCreateGLTFObj::ImageToMipmap(PngData(), PngSize(), levels, total, width, height, format, count))
            state.SkipWithError("ImageToMipmap failed");
        state.SetIterationTime(Seconds(start));
        delete[] levels;
    }
}

void BM_ImageToMipmapImage(benchmark::State& state)
{
    Png();
    for (auto _ : state) {
        void* image = nullptr;
        const Clock::time_point start = Clock::now();
        if (!CCreateGLTFObj::ImageToMipmap(PngData(), PngSize(), image))
            state.SkipWithError("ImageToMipmap failed");
        state.SetIterationTime(Seconds(start));
        CCreateGLTFObj::DestoryImage(image);
    }
}

// What decoding alone costs: the floor under every path above.
void BM_DecodeOnly(benchmark::State& state)
{
    Png();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto stream = std::make_shared<Ogre::MemoryDataStream>(PngData(), PngSize(), false, true);
        Ogre::DataStreamPtr encoded = stream;
        Ogre::Image image;
        image.load(encoded, "png");
        benchmark::DoNotOptimize(image.getData());
        state.SetIterationTime(Seconds(start));
    }
}

const bool registered = [] {
    const std::vector<std::pair<const char*, void (*)(benchmark::State&)>> benchmarks = {
        {"Textures/CreateTexture_engine_mips", BM_CreateTextureEngineMips},
        {"Textures/CreateTextureEx", BM_CreateTextureEx},
        {"Textures/ImageToMipmap_levels", BM_ImageToMipmapLevels},
        {"Textures/ImageToMipmap_image", BM_ImageToMipmapImage},
        {"Textures/ImageToMipmap_image_then_CreateTexture", BM_ImageObjectToTexture},
        {"Textures/decode_only", BM_DecodeOnly},
    };
    for (const auto& [name, function] : benchmarks)
        benchmark::RegisterBenchmark(name, function)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
    const std::string baseline = "Textures/CreateTexture_engine_mips";
    using vexabench::Goal;
    vexabench::Compare({"4", "CreateTextureEx (library mips) vs CreateTexture (engine mips), 2048x2048 PNG",
                        "Textures/CreateTextureEx", baseline, "", Goal::AtMost, 1.5});
    vexabench::Compare({"4", "ImageToMipmap level buffer vs CreateTexture (engine mips)",
                        "Textures/ImageToMipmap_levels", baseline, "", Goal::AtMost, 1.5});
    vexabench::Compare({"4", "ImageToMipmap image object vs CreateTexture (engine mips)",
                        "Textures/ImageToMipmap_image", baseline, "", Goal::AtMost, 1.5});
    vexabench::Compare({"4", "ImageToMipmap image object + CreateTexture(image) vs CreateTexture (engine mips)",
                        "Textures/ImageToMipmap_image_then_CreateTexture", baseline, "", Goal::ReportOnly, 0.0});
    vexabench::Compare({"4", "PNG decoding alone vs CreateTexture (engine mips)", "Textures/decode_only", baseline, "",
                        Goal::ReportOnly, 0.0});
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    return vexabench::RunBenchmarks(argc, argv, true);
}
