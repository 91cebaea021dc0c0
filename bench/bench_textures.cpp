// Item 4: textures with the library's own mipmaps (CreateTextureEx) and the
// image utilities (ImageToMipmap) on a 2048 x 2048 PNG. CreateTextureEx is
// held against CreateTexture of the same bytes with the engine's own mip
// generation; ImageToMipmap, which uploads nothing, against the engine's
// own calls making the same levels in memory (decode, copy, scale). The
// codec's PNG decode, which takes most of the engine's time, is measured in
// the same iterations, and the figures are also given with it subtracted.
// The library decodes this PNG without the codec (from the rows its check
// inflates), so its figures less the codec's decode can fall below zero;
// the targets are held by the whole calls.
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

void Decode(Ogre::Image& image)
{
    Ogre::DataStreamPtr encoded = std::make_shared<Ogre::MemoryDataStream>(PngData(), PngSize(), false, true);
    image.load(encoded, "png");
}

// What decoding alone costs: the floor under every path.
double DecodeOnly()
{
    const Clock::time_point start = Clock::now();
    Ogre::Image image;
    Decode(image);
    benchmark::DoNotOptimize(image.getData());
    return Seconds(start);
}

// The engine's own calls for a chain in memory: decode, the full-size level
// copied, five levels each scaled bilinearly from the one before, all in
// one block. Nothing is uploaded.
double EngineLevelsInMemory()
{
    const Clock::time_point start = Clock::now();
    Ogre::Image decoded;
    Decode(decoded);
    const Ogre::PixelFormat format = decoded.getFormat();
    const size_t bytes = Ogre::Image::calculateSize(kEngineMipmaps, 1, kSize, kSize, 1, format);
    std::vector<Ogre::uchar> block(bytes);
    Ogre::Image chain;
    chain.loadDynamicImage(block.data(), kSize, kSize, 1, format, false, 1, kEngineMipmaps);
    Ogre::PixelUtil::bulkPixelConversion(decoded.getPixelBox(), chain.getPixelBox(0, 0));
    for (Ogre::uint32 level = 1; level <= kEngineMipmaps; ++level)
        Ogre::Image::scale(chain.getPixelBox(0, level - 1), chain.getPixelBox(0, level), Ogre::Image::FILTER_BILINEAR);
    benchmark::DoNotOptimize(block.data());
    return Seconds(start);
}

// --- The mip step alone ---------------------------------------------------
// What a texture pays for its mipmaps, each way, through the exported calls:
// the three calls below decode the same bytes the same way (the library's
// own PNG path) and differ only in the mipmaps. The library's step (its chain
// scaled on the CPU, and the five smaller levels uploaded with the full-size
// one) is CreateTextureEx less CreateTexture without mipmaps; the engine's
// (the full-size level uploaded, the texture's own mip generation in the
// render system) is CreateTexture with five mipmaps less the same.

double NoMips()
{
    return TimeTexture([] { return CCreateGLTFObj::CreateTexture(kTextureName, PngData(), PngSize(), 0); });
}

void RunMipStep(benchmark::State& state)
{
    Png();
    vexabench::RunInTurn(state, {{"library_mips", LibraryMips}, {"engine_mips", EngineMips}, {"no_mips", NoMips}});
    state.counters["library_step"] = state.counters["library_mips"] - state.counters["no_mips"];
    state.counters["engine_step"] = state.counters["engine_mips"] - state.counters["no_mips"];
}

// The subject, its baseline and the decode in turn; the counters "*_net"
// hold subject and baseline with the decode of the same iterations taken
// off.
void RunWithDecode(benchmark::State& state, double (*subject)(), double (*baseline)())
{
    Png();
    vexabench::RunInTurn(state, {{"subject", subject}, {"baseline", baseline}, {"decode", DecodeOnly}});
    state.counters["subject_net"] = state.counters["subject"] - state.counters["decode"];
    state.counters["baseline_net"] = state.counters["baseline"] - state.counters["decode"];
}

const bool registered = [] {
    struct Pair {
        const char* name;
        double (*subject)();
        double (*baseline)();
        const char* what;
        const char* baselineLabel;
        vexabench::Goal goal;
        // The library decodes such PNGs itself, from the rows its check
        // inflates, instead of through the codec: the codec's decode taken
        // off a library call's figure is work the call does not do, so the
        // target is held by the whole calls where a library call is held
        // against the engine's own.
        bool targetOnWholeCall;
    };
    const char* const engineMips = "CreateTexture (engine mips)";
    const char* const engineLevels = "engine levels in memory";
    const std::vector<Pair> pairs = {
        {"CreateTextureEx", LibraryMips, EngineMips, "CreateTextureEx (library mips)", engineMips,
         vexabench::Goal::AtMost, true},
        {"ImageToMipmap_levels", LevelBuffer, EngineLevelsInMemory, "ImageToMipmap, level buffer", engineLevels,
         vexabench::Goal::AtMost, true},
        {"ImageToMipmap_image", ImageObject, EngineLevelsInMemory, "ImageToMipmap, image object", engineLevels,
         vexabench::Goal::AtMost, true},
        {"ImageToMipmap_image_then_CreateTexture", ImageObjectThenTexture, EngineMips,
         "ImageToMipmap image object, then CreateTexture of it", engineMips, vexabench::Goal::ReportOnly, false},
    };
    for (const Pair& pair : pairs) {
        const std::string name = std::string("Textures/") + pair.name;
        benchmark::RegisterBenchmark(name.c_str(),
                                     [pair](benchmark::State& state) {
                                         RunWithDecode(state, pair.subject, pair.baseline);
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.5);
        const std::string what = std::string(pair.what) + ", 2048x2048 PNG";
        const vexabench::Goal onNet = pair.targetOnWholeCall ? vexabench::Goal::ReportOnly : pair.goal;
        const vexabench::Goal onWhole = pair.targetOnWholeCall ? pair.goal : vexabench::Goal::ReportOnly;
        vexabench::Compare({"4", what + ", the codec's decode subtracted", {pair.name, name, "subject_net"},
                            {pair.baselineLabel, name, "baseline_net"}, onNet, onNet == vexabench::Goal::ReportOnly ? 0.0 : 1.3});
        vexabench::Compare({"4", what + ", with the decode", {pair.name, name, "subject"},
                            {pair.baselineLabel, name, "baseline"}, onWhole, onWhole == vexabench::Goal::ReportOnly ? 0.0 : 1.3});
    }
    benchmark::RegisterBenchmark("Textures/MipStep", RunMipStep)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(3.0);
    vexabench::Compare({"4", "the mip step alone, 2048x2048 PNG (each less CreateTexture without mipmaps)",
                        {"library's chain (CreateTextureEx)", "Textures/MipStep", "library_step"},
                        {"the texture's own (CreateTexture, 5 mipmaps)", "Textures/MipStep", "engine_step"},
                        vexabench::Goal::AtMost, 1.3});
    vexabench::Compare({"4", "PNG decoding alone (engine codec), against CreateTexture",
                        {"decode", "Textures/CreateTextureEx", "decode"},
                        {engineMips, "Textures/CreateTextureEx", "baseline"}, vexabench::Goal::ReportOnly, 0.0});
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    return vexabench::RunBenchmarks(argc, argv, true);
}
