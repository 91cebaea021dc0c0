/*
 * Turns the command line into an Options value, or throws a usage ViewerError at the first thing
 * it cannot accept. ParseOptions splits each argument into name and value, looks the name up in
 * the ValueOptions table and then among the flags, and the handler found there checks the value
 * and stores it. Rules that join several options run after the last argument, so they do not
 * depend on the order given. The effects' parameter tables serve both the checks and the help
 * text.
 */
#include "Options.h"

#include "ExitCodes.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>

namespace viewer {

namespace {

constexpr int kMaxImageSide = 8192;
constexpr int kMaxTextureSide = 16384; // what the engine's resizing and GL take
constexpr int kMinTextureSide = 16;
// 1 MiB, the least --max-bytes takes; --memory-budget has no such floor.
constexpr std::uint64_t kMinBytes = 1u << 20;

// The parsers go on after a failed check as if it had passed, indexing values or dereferencing
// optionals, so this must never return.
[[noreturn]] void Usage(const std::string& message)
{
    throw ViewerError(kExitUsage, message + " (see --help)");
}

// The stream's default format drops trailing zeros, so 0.1 reads as 0.1 where std::to_string would
// give 0.100000.
std::string Shown(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// Splits at commas, so "0.2,0.5,1" gives three values. An empty text gives an empty list, not an
// error, which is why callers check the count before they index.
std::vector<double> Numbers(const std::string& text, const std::string& option)
{
    std::vector<double> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        char* end = nullptr;
        const double value = std::strtod(item.c_str(), &end);
        // strtod leaves end at the terminator of an empty item, so without the first test "1,,2"
        // would read as 1,0,2. The last test refuses inf and nan, and numbers too large for a
        // double such as 1e999.
        if (item.empty() || *end != '\0' || !std::isfinite(value))
            Usage("option " + option + ": \"" + item + "\" is not a number");
        out.push_back(value);
    }
    return out;
}

// A value's range: low..high, each end open or closed.
struct Range {
    double low;
    double high;
    bool lowOpen = false;
    bool highOpen = false;

    bool Holds(double v) const
    {
        return (lowOpen ? v > low : v >= low) && (highOpen ? v < high : v <= high);
    }
    std::string Text() const
    {
        // The closed range from 0 to 3 reads "0 to 3"; with its low end open it reads "above 0, up
        // to 3".
        if (!lowOpen && !highOpen)
            return Shown(low) + " to " + Shown(high);
        return (lowOpen ? "above " : "from ") + Shown(low) + (highOpen ? ", below " : ", up to ") + Shown(high);
    }
};

struct Parameter {
    const char* name;
    Range range;
    double neutral; // NaN: none
};

// Brightness 0 lies on an open end and fails with "effect color-correct: brightness 0 is out of
// range: above 0, up to 3 (neutral 1)".
void RequireIn(const Parameter& p, double value, const std::string& option)
{
    if (!p.range.Holds(value))
        Usage(option + ": " + p.name + " " + Shown(value) + " is out of range: " + p.range.Text() +
              (std::isnan(p.neutral) ? std::string() : " (neutral " + Shown(p.neutral) + ")"));
}

// The order is that of B,S,C in the option, since ParseEffect pairs values with rows by index. A
// row added here needs the expected count there raised too.
const std::vector<Parameter>& ColorCorrectParameters()
{
    static const std::vector<Parameter> parameters = {
        {"brightness", {0, 3, true}, 1},
        {"saturation", {0, 3}, 1},
        {"contrast", {0, 3, true}, 1},
    };
    return parameters;
}

// In the order IB,G,IW,OB,OW, on whose positions CheckColorLevel depends. Input black stops at 254
// and input white starts at 1, so a value at either limit still leaves room for the other.
const std::vector<Parameter>& ColorLevelParameters()
{
    static const std::vector<Parameter> parameters = {
        {"input black", {0, 254}, 0},   {"gamma", {0.1, 10}, 1},        {"input white", {1, 255}, 255},
        {"output black", {0, 255}, 0}, {"output white", {0, 255}, 255},
    };
    return parameters;
}

// For "640x480" the first strtol has to stop at index 3, where the x is, and the second at the end
// of the text. Without an x neither number is read, and widthOk, tested first, keeps the null end
// from being dereferenced.
void ParseSize(const std::string& text, Options& options)
{
    const size_t x = text.find('x');
    char* end = nullptr;
    const long w = x == std::string::npos ? 0 : std::strtol(text.c_str(), &end, 10);
    const bool widthOk = x != std::string::npos && end == text.c_str() + x;
    const long h = widthOk ? std::strtol(text.c_str() + x + 1, &end, 10) : 0;
    // strtol gives 0 for a missing number, as in "640x" or "x480", and the largest long for one
    // that overflows, so the range test refuses both. It also keeps the casts to int below
    // lossless.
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
    const char* names[] = {"red", "green", "blue"};
    for (size_t i = 0; i < 3; ++i) {
        // A NaN neutral keeps the neutral value out of the message.
        RequireIn({names[i], {0, 1}, std::nan("")}, rgb[i], "option --background");
        options.background[i] = static_cast<float>(rgb[i]);
    }
}

// Needs five values, which ParseEffect has counted. Output black may lie above output white; only
// equal values are refused.
void CheckColorLevel(const std::vector<double>& v)
{
    for (size_t i = 0; i < v.size(); ++i)
        RequireIn(ColorLevelParameters()[i], v[i], "effect color-level");
    if (v[0] >= v[2])
        Usage("effect color-level: input black " + Shown(v[0]) + " must be below input white " + Shown(v[2]));
    if (v[3] == v[4])
        Usage("effect color-level: output black and output white are both " + Shown(v[3]) +
              ", which paints the whole view one colour");
}

// The name before the = sign fixes the kind and the number of values. The count is checked ahead
// of the ranges because the range checks index values and parameter table together.
void ParseEffect(const std::string& text, Options& options)
{
    const size_t equals = text.find('=');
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
    // Without an = sign the list is empty, so plain "rain" passes with 0 expected while plain
    // "color-correct" is refused for lacking its 3.
    if (effect.values.size() != expected)
        Usage("effect " + name + " takes " + std::to_string(expected) + " values");
    if (effect.kind == EffectRequest::ColorCorrect)
        for (size_t i = 0; i < expected; ++i)
            RequireIn(ColorCorrectParameters()[i], effect.values[i], "effect color-correct");
    if (effect.kind == EffectRequest::ColorLevel)
        CheckColorLevel(effect.values);
    options.effects.push_back(effect);
}

void ParseLayerAlpha(const std::string& text, Options& options)
{
    // Split at the last = sign, since a layer's name may hold one itself: "a=b=0.5" gives layer
    // a=b the alpha 0.5. A sign at index 0 means an empty layer name and is refused.
    const size_t equals = text.rfind('=');
    if (equals == std::string::npos || equals == 0)
        Usage("option --layer-alpha needs LAYER=ALPHA");
    const std::vector<double> alpha = Numbers(text.substr(equals + 1), "--layer-alpha");
    if (alpha.size() != 1)
        Usage("option --layer-alpha needs one alpha value");
    RequireIn({"alpha", {0, 1}, 1}, alpha[0], "option --layer-alpha");
    options.layerAlphas.push_back({text.substr(0, equals), alpha[0]});
}

void ParseTime(const std::string& text, Options& options)
{
    // No range applies, so a negative time passes on as given.
    const std::vector<double> seconds = Numbers(text, "--time");
    if (seconds.size() != 1 || !std::isfinite(seconds[0]))
        Usage("option --time needs one number of seconds");
    options.time = seconds[0];
}

void ParseMaxTextureSize(const std::string& text, Options& options)
{
    char* end = nullptr;
    // A number that overflows comes back as the largest or smallest long and fails the range test;
    // "512px" fails because reading stops before the end.
    const long size = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || size < kMinTextureSide || size > kMaxTextureSide)
        Usage("option --max-texture-size needs a number of pixels from " + std::to_string(kMinTextureSide) + " to " +
              std::to_string(kMaxTextureSide) + ", not \"" + text + "\"");
    options.maxTextureSize = static_cast<int>(size);
}

// A byte count with an optional K, M or G (binary multiples); none when
// the text is no such count or it overflows.
std::optional<std::uint64_t> ByteCount(const std::string& text)
{
    char* end = nullptr;
    const unsigned long long count = std::strtoull(text.c_str(), &end, 10);
    std::string suffix(end);
    // What follows the digits must be a suffix as a whole: "64M" shifts 64 by 20 bits and gives
    // 67108864, while "64MB" gets -1, the mark for a text to refuse.
    const int shift = suffix.empty() ? 0 : suffix == "K" || suffix == "k" ? 10 : suffix == "M" ? 20 : suffix == "G" ? 30 : -1;
    const std::uint64_t bytes = shift < 0 ? 0 : static_cast<std::uint64_t>(count) << shift;
    // The text must start with a digit because strtoull also takes blanks and a minus sign, and -1
    // would wrap to a huge count. Shifting back reveals lost high bits: 17179869184G is 2^34
    // shifted by 30, which leaves 0 and no longer matches the count. A shift of -1 has to be
    // caught before that, as shifting by it is undefined.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])) || shift < 0 || (bytes >> shift) != count)
        return std::nullopt;
    return bytes;
}

void ParseMaxBytes(const std::string& text, Options& options)
{
    const std::optional<std::uint64_t> limit = ByteCount(text);
    if (!limit || *limit < kMinBytes)
        Usage("option --max-bytes needs a byte count of at least 1M (suffixes K, M, G), not \"" + text + "\"");
    options.maxBytes = *limit;
}

void ParseMemoryBudget(const std::string& text, Options& options)
{
    const std::optional<std::uint64_t> budget = ByteCount(text);
    if (!budget)
        Usage("option --memory-budget needs a byte count (suffixes K, M, G), not \"" + text + "\"");
    options.memoryBudget = *budget;
}

// The negated comparison refuses 0 and negatives; there is no upper limit beyond being finite.
double PositiveNumber(const std::string& text, const std::string& option)
{
    const std::vector<double> value = Numbers(text, option);
    if (value.size() != 1 || !(value[0] > 0))
        Usage("option " + option + " needs a number above 0, not \"" + text + "\"");
    return value[0];
}

// A feature named by its class in the batch table's hierarchy: class=NAME.
constexpr const char* kClassPrefix = "class=";

// [TILE:]ID or [TILE:]class=NAME, the tile part split off at the last colon.
FeatureStyle FeatureOf(const std::string& text, const std::string& option)
{
    FeatureStyle style;
    // For "city/a.b3dm:12" the tile is city/a.b3dm and the id 12.
    const size_t colon = text.rfind(':');
    const std::string id = colon == std::string::npos ? text : text.substr(colon + 1);
    if (colon != std::string::npos)
        style.tile = text.substr(0, colon);
    // A bare "class=" names nothing, so it falls through to the number parse and is refused there.
    // For a class the name is stored and the numeric id is left as it was.
    if (id.rfind(kClassPrefix, 0) == 0 && id.size() > std::strlen(kClassPrefix)) {
        style.className = id.substr(std::strlen(kClassPrefix));
        return style;
    }
    char* end = nullptr;
    const unsigned long value = std::strtoul(id.c_str(), &end, 10);
    // strtoul accepts a minus sign and wraps the value, hence the test for one. Where unsigned
    // long has 64 bits, the upper bound refuses 4294967296, which the cast would otherwise cut to
    // 0.
    if (id.empty() || *end != '\0' || id[0] == '-' || value > 0xffffffffUL)
        Usage("option " + option + " needs a feature number ([TILE:]ID), not \"" + text + "\"");
    style.id = static_cast<unsigned>(value);
    return style;
}

void ParseFeatureColor(const std::string& text, Options& options)
{
    // The last = sign ends the feature, because a class brings one of its own: class=Wall=1,0,0
    // splits into class=Wall and 1,0,0.
    const size_t equals = text.rfind('=');
    if (equals == std::string::npos)
        Usage("option --feature-color needs [TILE:]ID=R,G,B[,A]");
    FeatureStyle style = FeatureOf(text.substr(0, equals), "--feature-color");
    const std::vector<double> rgba = Numbers(text.substr(equals + 1), "--feature-color");
    if (rgba.size() != 3 && rgba.size() != 4)
        Usage("option --feature-color needs R,G,B[,A] in 0..1");
    for (size_t i = 0; i < rgba.size(); ++i) {
        if (!(rgba[i] >= 0 && rgba[i] <= 1))
            Usage("option --feature-color needs R,G,B[,A] in 0..1");
        // Adding 0.5 rounds to the nearest step: 0.5 becomes 128.0 and stores 128, 1 becomes 255.5
        // and stores 255. With three values the fourth entry keeps what FeatureStyle starts with.
        style.rgba[i] = static_cast<std::uint8_t>(rgba[i] * 255 + 0.5);
    }
    options.featureStyles.push_back(style);
}

void ParseMaxScreenSpaceError(const std::string& text, Options& options)
{
    options.maxScreenSpaceError = PositiveNumber(text, "--max-sse");
}

void ParseHttpTimeout(const std::string& text, Options& options)
{
    options.httpTimeout = PositiveNumber(text, "--http-timeout");
}

void ParseHideFeature(const std::string& text, Options& options)
{
    // Hidden and coloured features share one list in command-line order, so code that reads
    // featureStyles has to look at the hidden mark as well.
    FeatureStyle hidden = FeatureOf(text, "--hide-feature");
    hidden.hidden = true;
    options.featureStyles.push_back(hidden);
}

// The match is exact, case included. A new direction has to be added to the array, the message and
// the help text.
void ParseView(const std::string& text, Options& options)
{
    static const char* const names[] = {"front", "back", "left", "right", "top", "bottom", "iso"};
    for (const char* name : names)
        if (text == name) {
            options.view = text;
            return;
        }
    Usage("option --view: \"" + text + "\" is none of front, back, left, right, top, bottom, iso");
}

// That position and target differ cannot be checked here, as the other one may not have been read
// yet; RequireOneView does it.
std::array<double, 3> Point(const std::string& text, const char* option)
{
    const std::vector<double> v = Numbers(text, option);
    if (v.size() != 3)
        Usage(std::string("option ") + option + " needs X,Y,Z");
    return {v[0], v[1], v[2]};
}

// A chosen view is one of: the file's camera, a named direction, a placed
// camera; a placed camera needs both ends.
void RequireOneView(const Options& options)
{
    const bool placed = options.cameraPosition || options.cameraTarget;
    // This check must stay first: once it has passed, placed means that both optionals hold a
    // value, and the next check may dereference them.
    if (options.cameraPosition.has_value() != options.cameraTarget.has_value())
        Usage("options --camera-position and --camera-target go together");
    if (placed && *options.cameraPosition == *options.cameraTarget)
        Usage("option --camera-target: the camera stands at its target");
    if (placed && !options.view.empty())
        Usage("options --view and --camera-position each choose the view; give one");
    // --orbit beside --view passes all the checks here; it is refused only with a placed camera or
    // a --camera other than fit.
    if (options.orbit && placed)
        Usage("option --orbit turns the fitted view; --camera-position places the camera instead");
    if (options.orbit && options.camera != "fit")
        Usage("option --orbit turns the fitted view; --camera " + options.camera + " chooses another");
    if ((placed || !options.view.empty()) && options.camera != "fit")
        Usage("option --camera " + options.camera + " chooses the view already; --view and --camera-position "
              "go with the fitted view");
}

void ParseOrbit(const std::string& text, Options& options)
{
    // Read as a real number that must be whole, so 1e2 counts as 100 and 2.5 is refused.
    const std::vector<double> v = Numbers(text, "--orbit");
    if (v.size() != 1 || v[0] != std::floor(v[0]) || v[0] < 2 || v[0] > 3600)
        Usage("option --orbit needs a number of frames from 2 to 3600, not \"" + text + "\"");
    options.orbit = int(v[0]);
}

void ParsePick(const std::string& text, Options& options)
{
    // Checked here only against the largest picture, because --size may still follow on the
    // command line; ParseOptions compares the pixels with the final size. The bound also keeps the
    // casts to int in range.
    const std::vector<double> v = Numbers(text, "--pick");
    const bool pixel = v.size() == 2 && v[0] >= 0 && v[1] >= 0 && v[0] == std::floor(v[0]) &&
                       v[1] == std::floor(v[1]) && v[0] < kMaxImageSide && v[1] < kMaxImageSide;
    if (!pixel)
        Usage("option --pick needs a pixel X,Y (whole numbers from 0, counted from the top left), not \"" + text +
              "\"");
    options.picks.emplace_back(int(v[0]), int(v[1]));
}

void ParseFrames(const std::string& text, Options& options)
{
    // The ceiling lets the count fit a long even where that has 32 bits.
    const std::vector<double> v = Numbers(text, "--frames");
    if (v.size() != 1 || v[0] < 1 || v[0] > 1e9 || v[0] != std::floor(v[0]))
        Usage("option --frames needs a whole number of frames from 1 to 1000000000, not \"" + text + "\"");
    options.frames = long(v[0]);
}

void ParseFps(const std::string& text, Options& options)
{
    // Fractions are allowed, down to anything above 0. Since 0 is refused, the later checks can
    // read a stored 0 as not given.
    const std::vector<double> v = Numbers(text, "--fps");
    if (v.size() != 1 || !(v[0] > 0) || v[0] > 1000)
        Usage("option --fps needs a number of frames a second above 0, up to 1000, not \"" + text + "\"");
    options.fps = v[0];
}

// A flight places the camera itself and builds through the scene library,
// which shows the content as it is.
void RequireFlightAlone(const Options& options)
{
    // Pairs whether an option was given with its name; the first one given, in table order, is
    // reported. That is read off the stored value, so --camera fit passes like no --camera at all.
    // An option that clashes with a flight needs a row here.
    const std::pair<bool, const char*> others[] = {
        {options.window, "--window"},
        {options.orbit > 0, "--orbit"},
        {options.list, "--list"},
        {!options.picks.empty(), "--pick"},
        {options.cameraPosition.has_value(), "--camera-position"},
        {!options.view.empty(), "--view"},
        {options.camera != "fit", "--camera"},
        {!options.effects.empty(), "--effect"},
        {!options.layerAlphas.empty(), "--layer-alpha"},
        {!options.hiddenLayers.empty(), "--hide-layer"},
        {!options.holeLayers.empty(), "--hole-layer"},
        {!options.featureStyles.empty(), "--hide-feature and --feature-color"},
        {options.pointSize > 0, "--point-size"},
    };
    for (const auto& [given, name] : others)
        if (given)
            Usage(std::string("option ") + name + " does not go with --fly");
    // Equal truths mean that both or neither were given, and a flight needs exactly one of them to
    // settle its number of frames.
    if ((options.frames > 0) == (options.fps > 0))
        Usage("option --fly needs one of --frames N and --fps F");
}

void ParsePointSize(const std::string& text, Options& options)
{
    options.pointSize = PositiveNumber(text, "--point-size");
}

using ValueHandler = void (*)(const std::string& value, Options& options);

// The handler is a plain function pointer, so the table's lambdas cannot capture and reach the
// options only through their second argument. The alias is null when there is none.
struct ValueOption {
    const char* name;
    const char* alias;
    ValueHandler handle;
};

void ParseEnvironment(const std::string& text, Options& options)
{
    // The form "--environment=" delivers an empty text, which is refused here instead of being
    // stored.
    if (text.empty())
        Usage("option --environment needs a file or \"none\"");
    options.environment = text;
}

// A handler runs each time its option appears: one that assigns keeps the last value, one that
// appends, such as --hide-layer or --pick, collects them all. A new row is enough for an option to
// be accepted, but its help text is written by hand in UsageText, and clashes with other options
// need checks of their own.
const std::vector<ValueOption>& ValueOptions()
{
    static const std::vector<ValueOption> options = {
        {"--output", "-o", [](const std::string& v, Options& o) { o.output = v; }},
        {"--size", nullptr, ParseSize},
        {"--background", nullptr, ParseBackground},
        {"--camera", nullptr, [](const std::string& v, Options& o) { o.camera = v; }},
        {"--effect", nullptr, ParseEffect},
        {"--layer-alpha", nullptr, ParseLayerAlpha},
        {"--alpha-constant", nullptr, [](const std::string& v, Options& o) { o.alphaConstant = v; }},
        {"--hide-layer", nullptr, [](const std::string& v, Options& o) { o.hiddenLayers.push_back(v); }},
        {"--hole-layer", nullptr, [](const std::string& v, Options& o) { o.holeLayers.push_back(v); }},
        {"--time", nullptr, ParseTime},
        {"--variant", nullptr, [](const std::string& v, Options& o) { o.variant = v; }},
        {"--max-texture-size", nullptr, ParseMaxTextureSize},
        {"--max-bytes", nullptr, ParseMaxBytes},
        {"--shader-cache", nullptr, [](const std::string& v, Options& o) { o.shaderCache = v; }},
        {"--cache", nullptr, [](const std::string& v, Options& o) { o.cache = v; }},
        {"--http-timeout", nullptr, ParseHttpTimeout},
        {"--ca-file", nullptr, [](const std::string& v, Options& o) { o.caFile = v; }},
        {"--environment", nullptr, ParseEnvironment},
        {"--max-sse", nullptr, ParseMaxScreenSpaceError},
        {"--hide-feature", nullptr, ParseHideFeature},
        {"--feature-color", nullptr, ParseFeatureColor},
        {"--point-size", nullptr, ParsePointSize},
        {"--view", nullptr, ParseView},
        {"--pick", nullptr, ParsePick},
        {"--orbit", nullptr, ParseOrbit},
        {"--frames", nullptr, ParseFrames},
        {"--fly", nullptr, [](const std::string& v, Options& o) { o.fly = v; }},
        {"--fps", nullptr, ParseFps},
        {"--memory-budget", nullptr, ParseMemoryBudget},
        {"--camera-position", nullptr,
         [](const std::string& v, Options& o) { o.cameraPosition = Point(v, "--camera-position"); }},
        {"--camera-target", nullptr,
         [](const std::string& v, Options& o) { o.cameraTarget = Point(v, "--camera-target"); }},
    };
    return options;
}

// The pointer leads into the static table, so it stays valid after the call. The alias is tested
// for null before the comparison, which must not be given a null pointer.
const ValueOption* FindValueOption(const std::string& name)
{
    for (const ValueOption& option : ValueOptions())
        if (name == option.name || (option.alias && name == option.alias))
            return &option;
    return nullptr;
}

// Options without a value; false when `arg` is none of them.
bool ApplyFlag(const std::string& arg, Options& options)
{
    // Gets the name without its value, so "--list=1" sets the flag here and ParseOptions then
    // refuses the value.
    if (arg == "-h" || arg == "--help")
        options.help = true;
    else if (arg == "--version")
        options.version = true;
    else if (arg == "--list")
        options.list = true;
    else if (arg == "-q" || arg == "--quiet")
        options.quiet = true;
    else if (arg == "--progress")
        options.progress = true;
    else if (arg == "--timings")
        options.timings = true;
    else if (arg == "--window")
        options.window = true;
    else if (arg == "--last-frame")
        options.lastFrame = true;
    else
        return false;
    return true;
}

} // namespace

// Drops the folder, so the picture lands in the current one: models/duck.glb gives duck.png. Only
// the last extension is replaced, so city.tiles.json gives city.tiles.png.
std::string DefaultOutputFor(const std::string& input)
{
    return std::filesystem::path(input).filename().replace_extension(".png").string();
}

// What is neither a value option nor a flag is an error if it begins with a dash, and otherwise
// the input file. A lone dash counts as an input name.
Options ParseOptions(int argc, const char* const* argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // "--name=value" as well as "--name value".
        const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        // Only arguments that begin with two dashes are split, so a file called a=b.glb stays
        // whole and -o takes its value from the next argument alone. The first = sign counts:
        // "--layer-alpha=car/door=0.5" leaves car/door=0.5 to the handler. With no split, equals
        // is npos and substr gives the whole argument.
        const std::string name = arg.substr(0, equals);
        if (const ValueOption* option = FindValueOption(name)) {
            if (equals == std::string::npos && i + 1 >= argc)
                Usage(std::string("option ") + option->name + " needs a value");
            // The next argument is taken whatever it looks like, so a value may start with a dash,
            // as in --camera-target -1,0,0. Advancing i keeps the loop from reading it a second
            // time.
            option->handle(equals == std::string::npos ? argv[++i] : arg.substr(equals + 1), options);
        } else if (ApplyFlag(name, options)) {
            if (equals != std::string::npos)
                Usage("option " + name + " takes no value");
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            Usage("unknown option " + name);
        } else if (options.input.empty()) {
            options.input = arg;
        } else {
            Usage("more than one input file: \"" + options.input + "\" and \"" + arg + "\"");
        }
    }
    // Help and version need neither an input nor options that agree, so input and output may be
    // empty in this result. The loop has still checked each value, and a bad --size beside --help
    // throws.
    if (options.help || options.version)
        return options;
    if (options.input.empty())
        Usage("no input file");
    RequireOneView(options);
    // Pixels count from 0, so the last one of an 800x600 picture is 799,599.
    for (const auto& [x, y] : options.picks)
        if (x >= options.width || y >= options.height)
            Usage("option --pick: pixel " + std::to_string(x) + "," + std::to_string(y) + " lies outside the " +
                  std::to_string(options.width) + "x" + std::to_string(options.height) + " picture");
    // Options that need a flight or a window are refused without one rather than ignored. The
    // branches after the first apply only without --fly, as RequireFlightAlone has its own rules
    // for --window, --frames and --fps.
    if (!options.fly.empty())
        RequireFlightAlone(options);
    else if (options.fps > 0 || options.lastFrame)
        Usage(std::string("option ") + (options.lastFrame ? "--last-frame" : "--fps") + " goes with --fly");
    else if (options.frames > 0 && !options.window)
        Usage("option --frames goes with --window or --fly");
    else if (options.memoryBudget && !options.window)
        Usage("option --memory-budget goes with --window or --fly");
    if (options.window && (options.list || !options.picks.empty() || options.orbit))
        Usage(std::string("option ") + (options.list ? "--list" : options.orbit ? "--orbit" : "--pick") +
              " does not go with --window");
    // This also covers "--output=", whose empty value counts as not given.
    if (options.output.empty())
        options.output = DefaultOutputFor(options.input);
    return options;
}

namespace {

// Writes a heading and one line per parameter, such as "brightness: above 0, up to 3, neutral 1",
// indented to where the help's descriptions stand. Unlike RequireIn it does not test for a NaN
// neutral, so a table passed here needs a real one in each row.
std::string ParameterLines(const char* effect, const std::vector<Parameter>& parameters)
{
    std::string out = std::string("                               ") + effect + ":\n";
    for (const Parameter& p : parameters)
        out += std::string("                                 ") + p.name + ": " + p.range.Text() + ", neutral " +
               Shown(p.neutral) + "\n";
    return out;
}

} // namespace

// The std::string results of ParameterLines are what let the + signs join the literals. The effect
// ranges follow their tables, but other limits and defaults are typed into the text, so a change
// to kMaxImageSide, kMinTextureSide or kMaxTextureSide has to be repeated here, as does a new
// option or flag.
std::string UsageText()
{
    return "usage: vexa-gltf-view INPUT [-o OUTPUT.png] [options]\n"
           "Shows a glTF 1.0 or 2.0 model (.gltf or .glb), or 3D Tiles 1.0 content (tileset.json, .b3dm,\n"
           ".i3dm, .pnts, .cmpt), through VexaOgreAppGLTF and writes a PNG.\n"
           "Options with a value take it as the next argument or after '=' (--size=640x480).\n"
           "\n"
           "  -o, --output FILE            PNG to write (default: INPUT's name with .png, in the current\n"
           "                               folder); never the input or a file the model uses\n"
           "  --size WxH                   image size in pixels, 1 to 8192 a side (default 800x600)\n"
           "  --background R,G,B           background colour, components 0 to 1 (default 0.18,0.2,0.24)\n"
           "  --camera fit|file|NODE       fit the scene's bounds (default), the file's first camera,\n"
           "                               or the camera of node NODE\n"
           "  --view front|back|left|right|top|bottom|iso\n"
           "                               the fitted view from that side (front: from +Z, top: from +Y)\n"
           "  --camera-position X,Y,Z, --camera-target X,Y,Z\n"
           "                               a camera standing at the position, looking at the target\n"
           "  --effect snow | rain | color-correct=B,S,C | color-level=IB,G,IW,OB,OW\n"
           "                               a full-screen effect; repeatable, applied in order\n" +
           ParameterLines("color-correct", ColorCorrectParameters()) +
           ParameterLines("color-level (input black below input white; a gamma above 1 brightens,\n"
                          "                               output black and white differ; on the 0..255 scale)",
                          ColorLevelParameters()) +
           "  --layer-alpha LAYER=ALPHA    fade a layer (ALPHA 0 to 1) through the fragment constant of\n"
           "                               --alpha-constant; the layer gets materials of its own\n"
           "  --alpha-constant NAME        the constant --layer-alpha sets (default u_alpha)\n"
           "  --hide-layer LAYER           hide a layer\n"
           "  --orbit N                    N pictures turning once around the scene (a turntable),\n"
           "                               OUTPUT's name numbered from 000\n"
           "  --pick X,Y                   print what lies under pixel X,Y (from the top left) as a line\n"
           "                               of JSON once the picture is written; repeatable\n"
           "  --hole-layer LAYER           mark a layer's objects as holes: they cut through what is behind\n"
           "  --time SECONDS               show the animations at that moment (default: the file's\n"
           "                               static transforms)\n"
           "  --variant NAME               show the materials of variant NAME (KHR_materials_variants;\n"
           "                               --list names them)\n"
           "  --max-texture-size N         images wider or taller are reduced to fit, 16 to 16384\n"
           "                               (default 8192)\n"
           "  --max-bytes N[K|M|G]         the most the model may read from files, decode from images\n"
           "                               and have the engine hold, in all (default 1G)\n"
           "  --max-sse PIXELS             3D Tiles: the screen-space error before a tile is refined\n"
           "                               (default 16)\n"
           "  --hide-feature [TILE:]ID     3D Tiles: hide a feature (batch id) of every tile, or of TILE;\n"
           "                               ID class=NAME: every feature of that class or below it\n"
           "  --feature-color [TILE:]ID=R,G,B[,A]\n"
           "                               3D Tiles: a feature's colour in place of its own (A, default 1:\n"
           "                               the share that replaces it)\n"
           "  --point-size PIXELS          3D Tiles: the size of point-cloud points (default: each covers\n"
           "                               the tile's geometric error at its depth, up to --max-sse)\n"
           "  --environment FILE.hdr|none  what glTF 2.0 materials reflect: an equirectangular image\n"
           "                               (default: a studio sky the viewer makes), or nothing\n"
           "  --list                       print what the file holds (layers, nodes, meshes, materials,\n"
           "                               techniques, animations with their times) and stop\n"
           "  -q, --quiet                  no progress or notes on standard error\n"
           "  --progress                   progress lines from the start (otherwise only once the run\n"
           "                               has taken a second, or for an input of 64 MiB and more)\n"
           "  --shader-cache DIR           keep compiled shaders in DIR (the engine's microcode cache and\n"
           "                               the GL driver's) and reuse them in later runs; off by default\n"
           "  --cache DIR                  tilesets over http(s): keep the server's answers in DIR and\n"
           "                               read them from there in later runs while they are fresh\n"
           "                               (Cache-Control, Expires); off by default\n"
           "  --http-timeout SECONDS       tilesets over http(s): the most one transfer may take\n"
           "                               (default 60)\n"
           "  --ca-file FILE               tilesets over https: also trust the certificate authorities\n"
           "                               in FILE (PEM); servers are always verified\n"
           "  --timings                    the time of each phase on standard error\n"
           "  --window                     show the model in a window: drag to turn (right or middle\n"
           "                               button: pan; wheel, +/-: zoom; arrows turn), click selects\n"
           "                               and prints it, F frames, R resets, 1-9 toggle layers, H hides\n"
           "                               the selection's layer, S writes a screenshot, space plays\n"
           "                               and pauses the animations, Escape quits\n"
           "  --frames N                   --window: close after N frames; --fly: N frames over the path\n"
           "  --fly FILE                   fly the camera along FILE's path (JSON keys of time, position\n"
           "                               and target; docs/viewer.md), one PNG a frame, OUTPUT's name\n"
           "                               numbered from 000; the content through the scene library\n"
           "  --fps F                      --fly: F frames a second of the path's time (above 0, up to 1000)\n"
           "  --last-frame                 --fly: write only the last frame, once every tile it selects\n"
           "                               is in\n"
           "  --memory-budget N[K|M|G]     --fly, --window: what the loaded tiles may hold before tiles\n"
           "                               no longer selected are unloaded (default 512M)\n"
           "  -h, --help                   this text\n"
           "  --version                    the viewer's version\n"
           "\n"
           "Layers are named FILE/ROOT: the input's name without extension and a root node's id;\n"
           "3D Tiles content has one layer per tile, named by the tile's path.\n"
           "Without a usable display the viewer renders on a private virtual display (Xvfb).\n"
           "Exit codes: 0 done, 1 usage, 2 bad input, 3 engine failure, 4 output not written.\n";
}

} // namespace viewer
