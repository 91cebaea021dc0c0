// The command line: `vexa-gltf-view INPUT [-o OUTPUT.png] [options]`.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace viewer {

struct EffectRequest {
    enum Kind { Snow, Rain, ColorCorrect, ColorLevel } kind = Snow;
    // Brightness, saturation, contrast; or input black, gamma, input white,
    // output black, output white, with the gamma as the user gives it (above
    // 1 brightens the middle tones).
    std::vector<double> values;
};

struct LayerAlpha {
    std::string layer;
    double alpha = 1;
};

// --hide-feature and --feature-color: a feature of every tile, or of the
// tile (layer) named before a colon.
struct FeatureStyle {
    std::string tile; // empty: every tile
    unsigned id = 0;
    // Not empty: every feature of this class of the batch table's hierarchy,
    // or of a class below it, instead of feature `id`.
    std::string className;
    std::array<std::uint8_t, 4> rgba{255, 255, 255, 255}; // alpha: the share of the colour that replaces the file's
    bool hidden = false;
};

struct Options {
    std::string input;
    std::string output; // empty until resolved: INPUT's stem + ".png" in the current folder
    int width = 800;
    int height = 600;
    std::array<float, 3> background{0.18f, 0.2f, 0.24f};
    std::string camera = "fit"; // "fit", "file" or a node id
    std::string view;           // --view: a named direction of the fitted view; empty: the default
    // --camera-position and --camera-target, given together: the camera
    // stands there and looks at the target.
    std::optional<std::array<double, 3>> cameraPosition;
    std::optional<std::array<double, 3>> cameraTarget;
    int orbit = 0; // --orbit N: N frames turning once around the scene, OUTPUT's name numbered; 0: one picture
    std::vector<EffectRequest> effects;
    std::vector<LayerAlpha> layerAlphas;
    std::string alphaConstant = "u_alpha";
    std::vector<std::string> hiddenLayers;
    std::vector<std::string> holeLayers;
    // --pick X,Y (repeatable): what lies under each pixel, one line of JSON
    // each on standard output once the picture is written.
    std::vector<std::pair<int, int>> picks;
    std::optional<double> time; // --time: the moment of the animations shown
    std::string variant;        // --variant: the material variant shown (empty: the primitives' own)
    int maxTextureSize = 8192;            // wider or taller images are reduced to fit
    std::uint64_t maxBytes = 1ull << 30;  // bytes read and decoded for the whole model
    // 3D Tiles: the screen-space error a tile may show before its children
    // replace or add to it, per-feature styles, and the size of points.
    double maxScreenSpaceError = 16;
    std::vector<FeatureStyle> featureStyles;
    double pointSize = 0; // 0: attenuated by the tile's geometric error
    bool list = false;
    bool quiet = false;
    bool progress = false; // progress lines from the start, however quick the run
    // What glTF 2.0 materials reflect: empty for the viewer's studio sky,
    // "none", or an equirectangular image file.
    std::string environment;
    std::string shaderCache; // empty: no shader cache is read or written
    // Tilesets over http(s): where answers are kept for later runs (empty:
    // nowhere), and the seconds one transfer may take.
    std::string cache;
    double httpTimeout = 60;
    std::string httpTimeoutName = "--http-timeout"; // the timeout as messages name it
    std::string caFile; // --ca-file: PEM certificate authorities trusted for https besides the system's
    bool timings = false;    // the phases' times on standard error
    // --window: an interactive window instead of the PNG; --frames: it
    // closes by itself after that many frames (0: only when asked).
    bool window = false;
    // Tiles pass their batch ids on for picks though none is asked for on
    // the command line (a host that picks later).
    bool pickFeatures = false;
    long frames = 0;
    // --fly FILE: the camera flies the path of FILE, one PNG a frame, with
    // --frames N frames over the path or --fps F frames a second (0: not
    // given); --last-frame writes only the last.
    std::string fly;
    double fps = 0;
    bool lastFrame = false;
    // --memory-budget: what the flight's loaded tiles may hold before
    // those no longer selected are unloaded; none: the scene library's.
    std::optional<std::uint64_t> memoryBudget;
    bool help = false;
    bool version = false;
};

// Throws ViewerError(kExitUsage) with a one-line reason.
Options ParseOptions(int argc, const char* const* argv);

// INPUT's file name with its extension replaced by ".png", in the current folder.
std::string DefaultOutputFor(const std::string& input);

std::string UsageText();

} // namespace viewer
