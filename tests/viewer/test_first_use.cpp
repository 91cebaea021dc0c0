// The viewer as a new user meets it: the output can never overwrite the
// model, options are checked against their ranges before any work, files a
// model names must be regular files, memory follows what the model declares
// rather than the size of its files, and a run that draws nothing or
// changes nothing says so.
#include "Engine.h"
#include "TestFiles.h"
#include "ViewerRun.h"

#include <OgreDataStream.h>
#include <OgreImage.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

#include <functional>

#ifdef VEXA_VIEWER_PATH

namespace {

using namespace viewertest;

// The value also serves as the length field of a binary container, so it has to fit 32 bits, which
// 2^30 does.
constexpr std::uintmax_t kGiB = 1ull << 30;

// The peak memory a hostile file may cost; the sanitizers' own bookkeeping
// adds to it.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kPeakLimitKiB = 600 * 1024;
#else
// Both limits lie well below the 1048576 KiB of the 1 GiB inputs, so a run that held such a file
// whole in memory would exceed either of them.
constexpr long kPeakLimitKiB = 300 * 1024;
#endif

// The viewer runs as a separate program, so these tests see only its exit code, output, files and
// peak memory. The engine in the test process serves PictureRgb, which decodes the pictures the
// viewer wrote.
class FirstUseTest : public vexatest::EngineTest {
protected:
    ViewerResult Run(const std::vector<std::string>& args)
    {
        return RunProgramMeasured(VEXA_VIEWER_PATH, args, m_work.Root(), m_capture.Root());
    }
    const ScratchFolder& Work() const { return m_work; }

private:
    // The test framework builds a new fixture object for each test, so no test finds files that
    // another left in these folders.
    ScratchFolder m_work{"first-use"};
    ScratchFolder m_capture{"first-use-capture"};
};

// The arguments come from a function rather than a list because their files have to be written
// into a folder that exists only once RunRefusedCases reaches the case.
struct RefusedCase {
    const char* name;
    std::function<std::vector<std::string>(const ScratchFolder&)> arguments;
    // In the cases below, 1 stands for a wrong option or output name, 2 for a model or a file of
    // it that is refused, and 4 for a place the picture cannot be written to.
    int exitCode;
    std::string message; // found in the one line after "vexa-gltf-view: "
};

// The model is always m.gltf in the given folder, and tests rely on that name when they pass it as
// the output or create a pipe in its place. The change edits the JSON before it is written; an
// empty function leaves the model as it is.
std::string Triangle(const ScratchFolder& f, const std::function<void(Json&)>& change = {})
{
    Json j = TriangleModel();
    if (change)
        change(j);
    return f.WriteJson("m.gltf", j);
}

std::vector<std::string> TriangleWith(const ScratchFolder& f, std::vector<std::string> options)
{
    // The options are a copy, so the model and the output can go in front without touching the
    // caller's table, which is read again for the failure text.
    options.insert(options.begin(), {Triangle(f), "-o", f.Path("m.png")});
    return options;
}

// The triangle model with its buffer in a file of that name beside it.
std::string TriangleWithBufferFile(const ScratchFolder& f, const std::string& file)
{
    const std::vector<std::uint8_t> bytes = TriangleBytes();
    f.Write(file, bytes);
    // The URI is the bare file name, which resolves beside the model, so the same folder must hold
    // both.
    return Triangle(f, [&](Json& j) { j["buffers"]["buf"]["uri"] = file; });
}

// Each case gets a fresh folder, so a file from one cannot hide a failure in the next. The runner
// is passed in because this free function cannot reach the fixture's protected Run.
void RunRefusedCases(const std::vector<RefusedCase>& cases, const std::function<ViewerResult(const std::vector<std::string>&)>& run)
{
    for (const RefusedCase& c : cases) {
        ScratchFolder folder("refused");
        const ViewerResult result = run(c.arguments(folder));
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << ": " << result.err;
        // Searching backwards from position 0 can match only at the start, so the program's name
        // must open the message rather than merely occur in it.
        EXPECT_EQ(result.err.rfind("vexa-gltf-view: ", 0), 0u) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << ": " << result.err;
        // Exactly one newline means that the whole error is one line; a shader compiler's log, for
        // example, has to be folded into it.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.name << ": " << result.err;
        EXPECT_FALSE(std::filesystem::exists(folder.Path("m.png"))) << c.name;
    }
}

// Names are judged before places, and places before the model. The case with none.gltf shows the
// last: neither the input nor the output folder exists, yet the exit code is 4 and the message
// speaks of the folder.
TEST_F(FirstUseTest, TheOutputNeverOverwritesTheModelAndIsCheckedFirst)
{
    const std::vector<RefusedCase> cases = {
        {"output is the input",
         [](const ScratchFolder& f) { return std::vector<std::string>{f.WriteJson("in.png", TriangleModel()), "-o", f.Path("in.png")}; },
         1, "is the input file; name another with -o"},
        {"output is the model file, not a PNG name",
         [](const ScratchFolder& f) { return std::vector<std::string>{Triangle(f), "-o", f.Path("m.gltf")}; }, 1,
         "m.gltf\" does not end in .png; the viewer writes PNG only"},
        {"output named as JPEG",
         [](const ScratchFolder& f) { return std::vector<std::string>{Triangle(f), "-o", f.Path("m.jpg")}; }, 1,
         "m.jpg\" does not end in .png; the viewer writes PNG only"},
        {"output is a file the model reads",
         [](const ScratchFolder& f) {
             // The buffer's bytes carry a .png name here, so the check of the ending lets the
             // output through and only the comparison with the files the model reads can refuse
             // it.
             return std::vector<std::string>{TriangleWithBufferFile(f, "data.png"), "-o", f.Path("data.png")};
         },
         1, "data.png, which the model reads; name another with -o"},
        {"output folder missing, checked before the input",
         [](const ScratchFolder& f) { return std::vector<std::string>{f.Path("none.gltf"), "-o", f.Path("no/m.png")}; }, 4,
         "no/m.png: cannot write the picture: folder \""},
        {"output folder is a file",
         [](const ScratchFolder& f) { return std::vector<std::string>{Triangle(f), "-o", f.Path("m.gltf/m.png")}; }, 4,
         "m.gltf/m.png: cannot write the picture: folder \""},
        {"output folder not writable",
         [](const ScratchFolder& f) { return std::vector<std::string>{Triangle(f), "-o", "/sys/vexa-view.png"}; }, 4,
         "/sys/vexa-view.png: cannot write the picture: "},
    };
    RunRefusedCases(cases, [this](const std::vector<std::string>& args) { return Run(args); });

    // Nothing the model is made of was touched.
    ScratchFolder folder("kept");
    const std::string model = TriangleWithBufferFile(folder, "data.png");
    // The text is taken before the three runs, so the comparison after them covers them all.
    const std::string before = Slurp(model);
    // Two of these names fail for their ending and data.png for being read by the model, so both
    // kinds of refusal are tried on the same files.
    for (const char* output : {"m.gltf", "data.png", "m.jpg"})
        EXPECT_NE(Run({model, "-o", folder.Path(output)}).exitCode, 0) << output;
    EXPECT_EQ(Slurp(model), before);
    const std::vector<std::uint8_t> bytes = TriangleBytes();
    EXPECT_EQ(Slurp(folder.Path("data.png")), std::string(bytes.begin(), bytes.end()));
    // No one created m.jpg beforehand, so its existence would mean that the viewer had opened it
    // for writing before refusing the name.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("m.jpg")));
}

TEST_F(FirstUseTest, NumericOptionsOutsideTheirRangeAreRefused)
{
    // Where several values are wrong, the first is named: -1,-1,-1 complains of red only. It also
    // shows that a value may begin with a dash. Some cases break a rule between values rather than
    // a range: in color-level=10,1,5,0,255 the input black 10 and the input white 5 are each
    // allowed, but black must be below white.
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{"--background", "2,0,0"}, "option --background: red 2 is out of range: 0 to 1"},
        {{"--background", "-1,-1,-1"}, "option --background: red -1 is out of range: 0 to 1"},
        {{"--background", "nan,0,0"}, "option --background: \"nan\" is not a number"},
        {{"--background", "0,inf,0"}, "option --background: \"inf\" is not a number"},
        {{"--layer-alpha", "m/root=2"}, "option --layer-alpha: alpha 2 is out of range: 0 to 1 (neutral 1)"},
        {{"--layer-alpha", "m/root=-1"}, "option --layer-alpha: alpha -1 is out of range: 0 to 1 (neutral 1)"},
        {{"--layer-alpha", "m/root=nan"}, "option --layer-alpha: \"nan\" is not a number"},
        {{"--effect", "color-correct=0,1,1"}, "effect color-correct: brightness 0 is out of range: above 0, up to 3 (neutral 1)"},
        {{"--effect", "color-correct=1,4,1"}, "effect color-correct: saturation 4 is out of range: 0 to 3 (neutral 1)"},
        {{"--effect", "color-correct=1,1,0"}, "effect color-correct: contrast 0 is out of range: above 0, up to 3 (neutral 1)"},
        {{"--effect", "color-level=10,1,5,0,255"}, "effect color-level: input black 10 must be below input white 5"},
        {{"--effect", "color-level=0,0,255,0,255"}, "effect color-level: gamma 0 is out of range: 0.1 to 10 (neutral 1)"},
        {{"--effect", "color-level=0,1,300,0,255"}, "effect color-level: input white 300 is out of range: 1 to 255 (neutral 255)"},
        {{"--effect", "color-level=0,1,255,128,128"}, "effect color-level: output black and output white are both 128, which paints the whole view one colour"},
        {{"--max-texture-size", "3"}, "option --max-texture-size needs a number of pixels from 16 to 16384, not \"3\""},
        {{"--max-bytes", "12X"}, "option --max-bytes needs a byte count of at least 1M (suffixes K, M, G), not \"12X\""},
        {{"--list=yes"}, "option --list takes no value"},
        {{"--size=0x10"}, "option --size needs WIDTHxHEIGHT between 1 and 8192, not \"0x10\""},
        {{"--view", "sideways"}, "option --view: \"sideways\" is none of front, back, left, right, top, bottom, iso"},
        {{"--camera-position", "1,2"}, "option --camera-position needs X,Y,Z"},
        {{"--camera-position", "1,2,nan", "--camera-target", "0,0,0"}, "option --camera-position: \"nan\" is not a number"},
        {{"--camera-position", "1,2,3"}, "options --camera-position and --camera-target go together"},
        {{"--camera-position", "1,2,3", "--camera-target", "1,2,3"}, "option --camera-target: the camera stands at its target"},
        {{"--view", "top", "--camera-position", "1,2,3", "--camera-target", "0,0,0"}, "options --view and --camera-position each choose the view; give one"},
        {{"--orbit", "1"}, "option --orbit needs a number of frames from 2 to 3600, not \"1\""},
        {{"--orbit", "12", "--camera", "file"}, "option --orbit turns the fitted view; --camera file chooses another"},
        {{"--view", "top", "--camera", "file"}, "option --camera file chooses the view already; --view and --camera-position go with the fitted view"},
    };
    for (const auto& [options, message] : cases) {
        ScratchFolder folder("range");
        // The model and output are valid in every case, so the option alone can be the reason for
        // the refusal.
        const ViewerResult result = Run(TriangleWith(folder, options));
        EXPECT_EQ(result.exitCode, 1) << options[0] << ": " << result.err;
        // The whole error output is compared, not a part of it, so a second complaint or a stray
        // note would fail the case as well.
        EXPECT_EQ(result.err, std::string("vexa-gltf-view: ") + message + " (see --help)\n");
    }
}

// The help and the refusals state the same ranges: brightness is "above 0, up to 3" here and in
// the message for color-correct=0,1,1. A changed range has to be changed in both tests.
TEST_F(FirstUseTest, HelpGivesEachEffectParameterWithItsRangeAndNeutralValue)
{
    const ViewerResult result = Run({"--help"});
    ASSERT_EQ(result.exitCode, 0);
    for (const char* line : {"brightness: above 0, up to 3, neutral 1", "saturation: 0 to 3, neutral 1",
                             "contrast: above 0, up to 3, neutral 1", "input black: 0 to 254, neutral 0",
                             "gamma: 0.1 to 10, neutral 1", "input white: 1 to 255, neutral 255",
                             "output black: 0 to 255, neutral 0", "output white: 0 to 255, neutral 255",
                             "a gamma above 1 brightens", "--max-texture-size N", "--max-bytes N[K|M|G]",
                             "--version", "(--size=640x480)"})
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
}

TEST_F(FirstUseTest, EveryOptionWithAValueTakesItAfterAnEqualsSign)
{
    const std::string model = Triangle(Work());
    // Two of the values contain an equals sign themselves: --layer-alpha=m/root=0.5 has to be
    // split at the first one, giving the value m/root=0.5. Splitting at the last would give an
    // unknown option name.
    const ViewerResult result =
        Run({model, "--output=" + Work().Path("eq.png"), "--size=64x48", "--background=0,0,0", "--camera=fit",
             "--effect=color-correct=1,1,1", "--layer-alpha=m/root=0.5", "--alpha-constant=u_colour",
             "--max-texture-size=1024", "--max-bytes=64M", "-q"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(std::filesystem::exists(Work().Path("eq.png")));
}

// Opening a named pipe to read waits for a writer, and none ever comes here, so a viewer that
// opened first and checked later would hang instead of failing.
TEST_F(FirstUseTest, FilesAModelNamesMustBeRegularFiles)
{
    const std::vector<RefusedCase> cases = {
        {"buffer is a named pipe",
         [](const ScratchFolder& f) {
             // This is EXPECT rather than ASSERT because the lambda returns a value, and a failing
             // ASSERT needs a function that returns nothing.
             EXPECT_EQ(mkfifo(f.Path("pipe.bin").c_str(), 0600), 0);
             return std::vector<std::string>{Triangle(f, [](Json& j) { j["buffers"]["buf"]["uri"] = "pipe.bin"; }), "-o",
                                             f.Path("m.png")};
         },
         2, "buffer \"buf\": \"pipe.bin\": is a named pipe, not a regular file"},
        {"input is a named pipe",
         [](const ScratchFolder& f) {
             EXPECT_EQ(mkfifo(f.Path("m.gltf").c_str(), 0600), 0);
             return std::vector<std::string>{f.Path("m.gltf"), "-o", f.Path("m.png")};
         },
         2, "m.gltf: is a named pipe, not a regular file"},
        {"shader is a device",
         [](const ScratchFolder& f) {
             // The link lies in the model's folder but its target does not. The expected message
             // shows that the target is what counts, so the device is refused for its place before
             // its kind matters.
             std::filesystem::create_symlink("/dev/zero", f.Path("zero.glsl"));
             return std::vector<std::string>{Triangle(f, [](Json& j) { j["shaders"]["fs"]["uri"] = "zero.glsl"; }), "-o",
                                             f.Path("m.png")};
         },
         2, "leads outside the model's folder"},
    };
    RunRefusedCases(cases, [this](const std::vector<std::string>& args) { return Run(args); });
}

// A PNG of one colour, written row by row, so that a huge image costs the
// test almost nothing.
std::vector<std::uint8_t> FlatPng(std::uint32_t width, std::uint32_t height, std::uint8_t bitsPerChannel = 8)
{
    // The eight signature bytes come first, followed by the chunks in the order the format
    // demands: header, data, end.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A chunk is its length, a type of exactly four letters, the data and a checksum, with the
    // numbers most significant byte first. The length counts the data alone, while the checksum
    // covers type and data, which is why those two are joined in one vector first.
    auto chunk = [&png](const char* type, const std::vector<std::uint8_t>& data) {
        const std::uint32_t length = static_cast<std::uint32_t>(data.size());
        for (int s = 24; s >= 0; s -= 8)
            png.push_back(static_cast<std::uint8_t>(length >> s));
        std::vector<std::uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        png.insert(png.end(), body.begin(), body.end());
        const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
        for (int s = 24; s >= 0; s -= 8)
            png.push_back(static_cast<std::uint8_t>(crc >> s));
    };
    std::vector<std::uint8_t> header;
    for (std::uint32_t v : {width, height})
        for (int s = 24; s >= 0; s -= 8)
            header.push_back(static_cast<std::uint8_t>(v >> s));
    header.insert(header.end(), {bitsPerChannel, 2, 0, 0, 0}); // RGB
    chunk("IHDR", header);
    // The zeroed structure matters: null allocator fields tell zlib to use its own, and they must
    // be set before deflateInit.
    z_stream z{};
    deflateInit(&z, 9);
    // A row is one filter byte and three channels a pixel: 16384 pixels at 8 bits make 1 + 49152
    // bytes, 1024 pixels at 16 bits make 1 + 6144. The same row is fed for every line, so the raw
    // image never exists in memory.
    std::vector<std::uint8_t> row(1 + size_t(width) * 3 * (bitsPerChannel / 8), 0x80), compressed, out(1 << 16);
    row[0] = 0; // no filter
    // The loop runs once more than there are rows. That last pass has no input and asks zlib to
    // finish; without it the stream would lack its end and the image could not be decoded.
    for (std::uint32_t y = 0; y <= height; ++y) {
        // Compressing moves the input pointer forward, so it is set back to the start of the row
        // for each line.
        z.next_in = row.data();
        z.avail_in = y < height ? static_cast<uInt>(row.size()) : 0;
        const int flush = y < height ? Z_NO_FLUSH : Z_FINISH;
        // A full output buffer means that more may be waiting, so the call is repeated until some
        // room is left over. Stopping earlier would lose compressed bytes.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            compressed.insert(compressed.end(), out.data(), out.data() + (out.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    chunk("IDAT", compressed);
    chunk("IEND", {});
    return png;
}

// The triangle with a material that samples the image in `uri`.
std::string TexturedTriangle(const ScratchFolder& f, const std::string& uri)
{
    // The image is reached through a chain of names: material value, technique parameter, texture,
    // image. A break in it would leave the image unused, and the tests could not count on it being
    // loaded.
    return Triangle(f, [&](Json& j) {
        j["images"]["img"] = {{"uri", uri}};
        j["textures"]["tex"] = {{"source", "img"}};
        j["techniques"]["flat"]["parameters"]["tex"] = {{"type", 35678}};
        j["techniques"]["flat"]["uniforms"]["u_tex"] = "tex";
        j["materials"]["red"]["values"]["tex"] = "tex";
    });
}

TEST_F(FirstUseTest, MemoryFollowsWhatTheModelDeclaresNotTheFileSize)
{
    // A buffer file of 1 GiB (sparse) whose buffer declares 42 bytes.
    ScratchFolder big("big-buffer");
    const std::string model = TriangleWithBufferFile(big, "big.bin");
    // The file is first written with its 42 real bytes and then stretched. The added part reads as
    // zeros and takes no disk space where the file system supports holes.
    std::filesystem::resize_file(big.Path("big.bin"), kGiB);
    ViewerResult result = Run({model, "-o", big.Path("m.png"), "--size", "64x64", "-q"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The lower bound guards the upper one: a peak that was not measured and stayed 0 would pass
    // as being under the limit.
    EXPECT_GT(result.peakKiB, 0) << "the peak was measured";
    EXPECT_LT(result.peakKiB, kPeakLimitKiB) << "a 1 GiB buffer file whose buffer declares 42 bytes";

    // A 1 GiB .glb whose body buffer declares 42 bytes.
    ScratchFolder glb("big-glb");
    Json j = TriangleModel();
    // The buffer named buf gives way to binary_glTF, the name for the container's body, and both
    // views must follow, or they would point at a buffer that no longer exists.
    j["buffers"].erase("buf");
    j["buffers"]["binary_glTF"] = {{"byteLength", 42}};
    for (const char* view : {"vertices", "indices"})
        j["bufferViews"][view]["buffer"] = "binary_glTF";
    j["extensionsUsed"] = {"KHR_binary_glTF"};
    std::vector<std::uint8_t> bytes = BinaryContainer(j.dump(), TriangleBytes());
    const std::uint32_t length = static_cast<std::uint32_t>(kGiB);
    // The container's total length stands at byte 8 of its header. It is raised to 1 GiB to agree
    // with the stretched file, so that the run tests memory and not a mismatch of lengths. The
    // copy assumes a little-endian machine, as the format stores numbers that way.
    std::memcpy(bytes.data() + 8, &length, 4);
    glb.Write("big.glb", bytes);
    std::filesystem::resize_file(glb.Path("big.glb"), kGiB);
    result = Run({glb.Path("big.glb"), "-o", glb.Path("m.png"), "--size", "64x64", "-q"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_GT(result.peakKiB, 0) << "the peak was measured";
    EXPECT_LT(result.peakKiB, kPeakLimitKiB) << "a 1 GiB .glb whose body declares 42 bytes";

    // An 800 KB PNG of 16384 x 16384 pixels would decode to 1 GiB: refused
    // before it is decoded.
    ScratchFolder huge("huge-image");
    // Decoded at 4 bytes a pixel, 16384 x 16384 pixels make 1073741824 bytes, exactly the default
    // limit of 1024 MiB. The limit is for the whole model, which has its 42-byte buffer besides.
    huge.Write("huge.png", FlatPng(16384, 16384));
    result = Run({TexturedTriangle(huge, "huge.png"), "-o", huge.Path("m.png"), "--size", "64x64"});
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_NE(result.err.find("image \"img\" (16384x16384, decoded) needs 1024 MiB, beyond the limit of 1024 MiB "
                              "for the whole model (--max-bytes)"),
              std::string::npos)
        << result.err;
    EXPECT_GT(result.peakKiB, 0) << "the peak was measured";
    EXPECT_LT(result.peakKiB, kPeakLimitKiB) << "a PNG of 16384 x 16384";

    // 16 bits a channel decode to 8 bytes a pixel: 8 MiB here.
    huge.Write("deep.png", FlatPng(1024, 1024, 16));
    // 1024 x 1024 pixels at 8 bytes make 8388608, the very value of 8M. Counted at 4 bytes a pixel
    // the image would need only half of that, so the case shows that the depth is taken into
    // account.
    result = Run({TexturedTriangle(huge, "deep.png"), "-o", huge.Path("m.png"), "--size", "64x64", "--max-bytes", "8M"});
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_NE(result.err.find("image \"img\" (1024x1024, decoded) needs 8388608 bytes, beyond the limit"),
              std::string::npos)
        << result.err;
}

TEST_F(FirstUseTest, LimitsOnBytesAndTextureSizeAreTheUsersToSet)
{
    // Beyond --max-bytes: a clear error.
    ScratchFolder folder("limits");
    const std::vector<std::uint8_t> big(2 << 20, 0);
    folder.Write("big.bin", big);
    const std::string model = Triangle(folder, [](Json& j) {
        // No buffer view uses this buffer; declaring it is enough for its 2097152 bytes to count
        // against the limit.
        j["buffers"]["extra"] = {{"uri", "big.bin"}, {"byteLength", 2 << 20}};
    });
    ViewerResult result = Run({model, "-o", folder.Path("m.png"), "--max-bytes", "1M"});
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_NE(result.err.find("buffer \"extra\" (\"big.bin\") needs 2097152 bytes, beyond the limit of 1048576 bytes"),
              std::string::npos)
        << result.err;

    // An image wider than --max-texture-size is reduced, not refused.
    ScratchFolder wide("wide-image");
    // Only the width of 9000 exceeds the 4096 allowed, and the run still has to succeed. The note
    // gives the original size, so a user can tell which image lost detail.
    wide.Write("wide.png", FlatPng(9000, 40));
    result = Run({TexturedTriangle(wide, "wide.png"), "-o", wide.Path("m.png"), "--size", "64x64",
                  "--max-texture-size", "4096"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("image \"img\" (9000x40) is reduced to at most 4096 pixels a side (--max-texture-size)"),
              std::string::npos)
        << result.err;
}

TEST_F(FirstUseTest, ARunThatDrawsOrChangesNothingSaysSo)
{
    // Unlike RefusedCase, most of these runs succeed: a picture with nothing in it is no error, so
    // the exit code stays 0 and the message is the only sign. The scalar POSITION is the
    // exception, with exit code 2.
    struct SilentCase {
        const char* name;
        std::function<void(Json&)> change;
        std::vector<std::string> options;
        int exitCode;
        const char* message;
    };
    // The three reasons for an empty picture are told apart: no nodes, nodes without a mesh, and
    // meshes without a drawable primitive. In the last case the text spans two lines, so the
    // unsupported mode must be reported directly before its consequence.
    const std::vector<SilentCase> cases = {
        {"empty scene", [](Json& j) { j["scenes"]["scene0"]["nodes"] = Json::array(); }, {}, 0,
         "vexa-gltf-view: nothing drawn: the scene has no nodes\n"},
        {"no node shows a mesh", [](Json& j) { j["nodes"]["root"].erase("meshes"); }, {}, 0,
         "vexa-gltf-view: nothing drawn: no node of the scene shows a mesh\n"},
        {"alpha constant no material has", [](Json&) {}, {"--layer-alpha", "m/root=0.5"}, 0,
         "vexa-gltf-view: note: no material has a constant \"u_alpha\", so --layer-alpha changes nothing "
         "(--alpha-constant names the constant)\n"},
        {"POSITION of type SCALAR", [](Json& j) { j["accessors"]["pos"]["type"] = "SCALAR"; }, {}, 2,
         "attribute POSITION is of type SCALAR, not VEC2, VEC3 or VEC4\n"},
        {"unknown primitive mode", [](Json& j) { j["meshes"]["tri"]["primitives"][0]["mode"] = 99; }, {}, 0,
         "vexa-gltf-view: not shown (unsupported): primitive mode 99\n"
         "vexa-gltf-view: nothing drawn: no mesh of the scene has a primitive that can be drawn\n"},
    };
    for (const SilentCase& c : cases) {
        ScratchFolder folder("silent");
        std::vector<std::string> args = {Triangle(folder, c.change), "-o", folder.Path("m.png"), "--size", "32x32"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ViewerResult result = Run(args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << ": " << result.err;
    }
}

// The picture's pixels, RGB, read back through the engine's codec.
std::vector<std::uint8_t> PictureRgb(const std::string& path)
{
    const std::string bytes = Slurp(path);
    // The stream neither copies nor frees the bytes, so the string must outlive the load. The
    // stream is read-only, which is what makes casting away const acceptable.
    Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(const_cast<char*>(bytes.data()), bytes.size(), false, true));
    Ogre::Image image;
    image.load(stream, "png");
    std::vector<std::uint8_t> rgb(image.getWidth() * image.getHeight() * 3);
    Ogre::PixelBox target(image.getWidth(), image.getHeight(), 1, Ogre::PF_BYTE_RGB, rgb.data());
    // The codec chooses the image's own pixel format. Converting to three bytes in the order red,
    // green, blue lets RedPixels step through the result without knowing it.
    Ogre::PixelUtil::bulkPixelConversion(image.getPixelBox(), target);
    return rgb;
}

// Pixels whose red lies in [low, high] with no green or blue.
size_t RedPixels(const std::vector<std::uint8_t>& rgb, int low, int high)
{
    size_t count = 0;
    // Green and blue may reach 15, which leaves room for rounding without letting grey or white
    // pixels count as red.
    for (size_t i = 0; i < rgb.size(); i += 3)
        count += rgb[i] >= low && rgb[i] <= high && rgb[i + 1] < 16 && rgb[i + 2] < 16 ? 1 : 0;
    return count;
}

TEST_F(FirstUseTest, LayerAlphaFadesOnlyItsLayer)
{
    // Two layers showing the same mesh with the same material, whose
    // fragment program reads the alpha constant.
    Json j = TriangleModel();
    j["scenes"]["scene0"]["nodes"] = {"a", "b"};
    j["nodes"].erase("root");
    // The copies stand 1.2 apart along x, so that each has pixels of its own to count.
    j["nodes"]["a"] = {{"meshes", {"tri"}}, {"translation", {-1.1, 0, 0}}};
    j["nodes"]["b"] = {{"meshes", {"tri"}}, {"translation", {0.1, 0, 0}}};
    Json& technique = j["techniques"]["flat"];
    // The default of 1.0 makes both layers opaque in the first run, which sets the measure for the
    // second.
    technique["parameters"]["alpha"] = {{"type", 5126}, {"value", 1.0}};
    technique["uniforms"]["u_alpha"] = "alpha";
    technique["states"] = {{"enable", {2929, 3042}}, {"functions", {{"blendFuncSeparate", {770, 771, 1, 0}}}}};
    j["shaders"]["fs"]["uri"] = TextUri("precision highp float;\nuniform vec4 u_colour;\nuniform float u_alpha;\n"
                                        "void main() { gl_FragColor = vec4(u_colour.rgb, u_alpha); }\n");
    const std::string model = Work().WriteJson("m.gltf", j);
    const std::vector<std::string> common = {model, "-o", Work().Path("m.png"), "--size", "160x80", "--background",
                                             "0,0,0", "-q"};

    ASSERT_EQ(Run(common).exitCode, 0);
    // This count has to be taken before the second run, which writes its picture over the same
    // m.png.
    const size_t fullBoth = RedPixels(PictureRgb(Work().Path("m.png")), 240, 255);
    // More than 640 of the 12800 pixels must be red, or the fractions taken of this count below
    // would say little.
    ASSERT_GT(fullBoth, size_t(160 * 80 / 20));

    std::vector<std::string> faded = common;
    faded.insert(faded.end(), {"--layer-alpha", "m/a=0.3"});
    const ViewerResult result = Run(faded);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The layers show the same mesh, so fading one should leave about half of the full red. Had
    // both faded, hardly any would remain, and had neither, all of it; the bounds of 3/10 and 9/10
    // tell these apart with room for the edges.
    const std::vector<std::uint8_t> rgb = PictureRgb(Work().Path("m.png"));
    // Layer b keeps its full red; layer a shows at about 0.3 of it.
    EXPECT_GT(RedPixels(rgb, 240, 255), fullBoth * 3 / 10) << "the other layer was faded too";
    EXPECT_LT(RedPixels(rgb, 240, 255), fullBoth * 9 / 10) << "the faded layer kept its colour";
    // Full red at 0.3 over black is about 76 of 255, inside the range 50 to 110. This shows that
    // the layer was faded and not simply left out.
    EXPECT_GT(RedPixels(rgb, 50, 110), fullBoth / 5);
}

TEST_F(FirstUseTest, MessagesSayWhatIsWrong)
{
    Json j = TriangleModel();
    std::vector<std::uint8_t> glb = BinaryContainer(j.dump(), {});
    // The content length at byte 12 is set to the size of the whole container. With the 20 header
    // bytes before it, the content then ends 20 bytes too late: a container of 1020 bytes would
    // need 1040.
    const std::uint32_t tooLong = static_cast<std::uint32_t>(glb.size());
    std::memcpy(glb.data() + 12, &tooLong, 4);
    const std::vector<RefusedCase> cases = {
        {"file of NUL bytes",
         [](const ScratchFolder& f) {
             return std::vector<std::string>{f.Write("m.gltf", std::string(64, '\0')), "-o", f.Path("m.png")};
         },
         2, "m.gltf: is neither glTF JSON nor binary glTF: byte 0 is 0x00, not text"},
        {"empty file", [](const ScratchFolder& f) { return std::vector<std::string>{f.Write("m.gltf", ""), "-o", f.Path("m.png")}; },
         2, "m.gltf: is empty"},
        {".glb content longer than the container",
         [glb](const ScratchFolder& f) { return std::vector<std::string>{f.Write("m.glb", glb), "-o", f.Path("m.png")}; }, 2,
         "binary glTF JSON content of " + std::to_string(tooLong) + " bytes runs past the container's end: 20 header bytes and the content make " +
             std::to_string(tooLong + 20) + ", but the container has " + std::to_string(tooLong)},
        {"shader compiler log",
         [](const ScratchFolder& f) {
             // The missing semicolon after vec4(1.0) is the error. Only the start of the
             // compiler's log is compared, since its wording differs between drivers.
             return std::vector<std::string>{
                 Triangle(f, [](Json& m) { m["shaders"]["fs"]["uri"] = TextUri("void main() { gl_FragColor = vec4(1.0) }\n"); }),
                 "-o", f.Path("m.png")};
         },
         2, "the fragment shader of technique \"flat\" does not compile: 0:"},
        // Printed as C text, the message would end at the NUL.
        {"URI with a NUL byte",
         [](const ScratchFolder& f) {
             // The length of 3 is given because a string built from the literal alone would stop
             // at the NUL. The path enters one folder and climbs two, so it ends above the model's
             // folder.
             return std::vector<std::string>{
                 Triangle(f, [](Json& m) { m["buffers"]["buf"]["uri"] = std::string("a\0b", 3) + "/../../x.bin"; }),
                 "-o", f.Path("m.png")};
         },
         2, "URI \"a\\x00b/../../x.bin\" leads outside the model's folder"},
    };
    RunRefusedCases(cases, [this](const std::vector<std::string>& args) { return Run(args); });
}

} // namespace

#endif
