/*
 * Turns the command line into an Options value, or throws a usage error at the first argument it
 * cannot accept. ParseOptions walks the arguments once and passes structured values to one small
 * parser each, most of which split their text through Numbers. Checks that depend on the whole
 * line, such as a missing input or output name, wait until the walk is over.
 */
#include "Options.h"

#include "ExitCodes.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace viewer {

namespace {

// Bounds each side, so the largest RGB picture is 8192 x 8192 x 3 = 201,326,592 bytes. The usage
// message quotes the same constant.
constexpr int kMaxImageSide = 8192;

// Never returns, so the code after a failed check can rely on the check having passed.
[[noreturn]] void Usage(const std::string& message)
{
    throw ViewerError(kExitUsage, message + " (see --help)");
}

// Splits at commas and requires each item to be a number to its last character: "0.5x" stops at
// the x and is refused, as is the empty item in "1,,2". Empty text gives an empty list and a
// trailing comma adds no item, so callers check the count themselves.
std::vector<double> Numbers(const std::string& text, const std::string& option)
{
    std::vector<double> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        char* end = nullptr;
        const double value = std::strtod(item.c_str(), &end);
        if (item.empty() || *end != '\0')
            Usage("option " + option + ": \"" + item + "\" is not a number");
        out.push_back(value);
    }
    return out;
}

void ParseSize(const std::string& text, Options& options)
{
    const size_t x = text.find('x');
    char* end = nullptr;
    // For "800x600" the x is at 3 and the width must end exactly there. Without an x, end stays
    // null, and widthOk being false keeps the check below from reading it. "800x" leaves the
    // height 0 and is refused by the lower bound; numbers too large for a long are clamped by
    // strtol and fail the upper one.
    const long w = x == std::string::npos ? 0 : std::strtol(text.c_str(), &end, 10);
    const bool widthOk = x != std::string::npos && end == text.c_str() + x;
    const long h = widthOk ? std::strtol(text.c_str() + x + 1, &end, 10) : 0;
    if (!widthOk || *end != '\0' || w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide)
        Usage("option --size needs WIDTHxHEIGHT between 1 and " + std::to_string(kMaxImageSide) + ", not \"" + text + "\"");
    options.width = static_cast<int>(w);
    options.height = static_cast<int>(h);
}

void ParseBackground(const std::string& text, Options& options)
{
    const std::vector<double> rgb = Numbers(text, "--background");
    if (rgb.size() != 3)
        Usage("option --background needs R,G,B in 0..1");
    for (size_t i = 0; i < 3; ++i)
        options.background[i] = static_cast<float>(rgb[i]);
}

void ParseEffect(const std::string& text, Options& options)
{
    const size_t equals = text.find('=');
    // Without an equals sign the position is npos and substr returns the whole text, so "snow"
    // needs no case of its own.
    const std::string name = text.substr(0, equals);
    EffectRequest effect;
    size_t expected = 0;
    if (name == "snow") {
        effect.kind = EffectRequest::Snow;
    } else if (name == "rain") {
        effect.kind = EffectRequest::Rain;
    } else if (name == "color-correct") {
        effect.kind = EffectRequest::ColorCorrect;
        expected = 3;
    } else if (name == "color-level") {
        effect.kind = EffectRequest::ColorLevel;
        expected = 5;
    } else {
        Usage("unknown effect \"" + name + "\"; use snow, rain, color-correct=B,S,C or color-level=IB,G,IW,OB,OW");
    }
    if (equals != std::string::npos)
        effect.values = Numbers(text.substr(equals + 1), "--effect " + name);
    // Compares the count for effects with and without values alike: "color-correct" alone has 0 of
    // 3 and "snow=1" has 1 of 0, and both are refused.
    if (effect.values.size() != expected)
        Usage("effect " + name + " takes " + std::to_string(expected) + " values");
    // Appended, so repeated options keep their order on the command line.
    options.effects.push_back(effect);
}

void ParseLayerAlpha(const std::string& text, Options& options)
{
    // Splits at the last equals sign, so a layer name may contain one: "a=b/root=0.5" gives layer
    // "a=b/root" and alpha 0.5. A sign at position 0 would leave the layer name empty.
    const size_t equals = text.rfind('=');
    if (equals == std::string::npos || equals == 0)
        Usage("option --layer-alpha needs LAYER=ALPHA");
    const std::vector<double> alpha = Numbers(text.substr(equals + 1), "--layer-alpha");
    if (alpha.size() != 1)
        Usage("option --layer-alpha needs one alpha value");
    options.layerAlphas.push_back({text.substr(0, equals), alpha[0]});
}

void ParseTime(const std::string& text, Options& options)
{
    const std::vector<double> seconds = Numbers(text, "--time");
    // strtod also reads "inf" and "nan" as numbers, so the finite check is needed here.
    if (seconds.size() != 1 || !std::isfinite(seconds[0]))
        Usage("option --time needs one number of seconds");
    options.time = seconds[0];
}

} // namespace

// Drops the folder and swaps the last extension: "models/duck.glb" becomes "duck.png", relative to
// the current folder.
std::string DefaultOutputFor(const std::string& input)
{
    return std::filesystem::path(input).filename().replace_extension(".png").string();
}

// Options with a single value keep the last one given, while effects, alphas and layer lists
// collect every occurrence. Options and the input may come in any order.
Options ParseOptions(int argc, const char* const* argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advances the loop's own index, so the value is not read again as an option. The next
        // argument is taken whatever it looks like: "-o --list" names the output "--list".
        auto value = [&](const char* option) -> std::string {
            if (i + 1 >= argc)
                Usage(std::string("option ") + option + " needs a value");
            return argv[++i];
        };
        if (arg == "-h" || arg == "--help") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "-o" || arg == "--output") {
            options.output = value("--output");
        } else if (arg == "--size") {
            ParseSize(value("--size"), options);
        } else if (arg == "--background") {
            ParseBackground(value("--background"), options);
        } else if (arg == "--camera") {
            options.camera = value("--camera");
        } else if (arg == "--effect") {
            ParseEffect(value("--effect"), options);
        } else if (arg == "--layer-alpha") {
            ParseLayerAlpha(value("--layer-alpha"), options);
        } else if (arg == "--alpha-constant") {
            options.alphaConstant = value("--alpha-constant");
        } else if (arg == "--hide-layer") {
            options.hiddenLayers.push_back(value("--hide-layer"));
        } else if (arg == "--hole-layer") {
            options.holeLayers.push_back(value("--hole-layer"));
        } else if (arg == "--time") {
            ParseTime(value("--time"), options);
        } else if (arg == "--list") {
            options.list = true;
        } else if (arg == "-q" || arg == "--quiet") {
            // A lone "-" is not treated as an option and falls through to the input name.
            options.quiet = true;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            Usage("unknown option " + arg);
        } else if (options.input.empty()) {
            options.input = arg;
        } else {
            Usage("more than one input file: \"" + options.input + "\" and \"" + arg + "\"");
        }
    }
    // Help and version need no input, so they return before that check. An unknown option
    // elsewhere on the line has already thrown by then.
    if (options.help || options.version)
        return options;
    if (options.input.empty())
        Usage("no input file");
    // Done after the loop because the input may follow the options.
    if (options.output.empty())
        options.output = DefaultOutputFor(options.input);
    return options;
}

// Returns a string literal that the caller must not free. The defaults and exit codes are written
// out by hand, so a change to them has to be repeated here.
const char* UsageText()
{
    return "usage: vexa-gltf-view INPUT [-o OUTPUT.png] [options]\n"
           "Renders a glTF 1.0 model (.gltf or .glb) through VexaOgreAppGLTF and writes a PNG.\n"
           "\n"
           "  -o, --output FILE          PNG to write (default: INPUT's name with .png, in the current folder)\n"
           "  --size WxH                 image size in pixels (default 800x600)\n"
           "  --background R,G,B         background colour, components in 0..1\n"
           "  --camera fit|file|NODE     fit the scene's bounds (default), the file's first camera,\n"
           "                             or the camera of node NODE\n"
           "  --effect snow | rain | color-correct=B,S,C | color-level=IB,G,IW,OB,OW\n"
           "                             a full-screen effect; repeatable, applied in order\n"
           "  --layer-alpha LAYER=ALPHA  fade a layer through the fragment constant of --alpha-constant\n"
           "  --alpha-constant NAME      the constant --layer-alpha sets (default u_alpha)\n"
           "  --hide-layer LAYER         hide a layer\n"
           "  --hole-layer LAYER         mark a layer's objects as holes\n"
           "  --time SECONDS             show the animations at that moment (default: the file's\n"
           "                             static transforms)\n"
           "  --list                     print what the file holds (layers, nodes, meshes, materials,\n"
           "                             techniques, animations with their times) and stop\n"
           "  -q, --quiet                no progress or notes on standard error\n"
           "  -h, --help                 this text\n"
           "  --version                  the viewer's version\n"
           "\n"
           "Layers are named FILE/ROOT: the input's name without extension and a root node's id.\n"
           "Exit codes: 0 done, 1 usage, 2 bad input, 3 engine failure, 4 output not written.\n";
}

} // namespace viewer
