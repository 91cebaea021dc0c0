/*
 * Turns the feature styles of one tile into a small RGBA texture and reports the styles that found
 * no feature. StylesFor picks the tile's styles, CreateFeatureTexture writes them into texels
 * indexed by feature id, and NoteStylesWithoutFeature names the ones that it skipped. Class styles
 * have to be expanded to ids beforehand, since the texture takes ids only.
 */
#include "FeatureTexture.h"

#include "stages/ExitCodes.h"
#include "tiles/ModelEdits.h"
#include "tiles/ShaderEdits.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

#include <OgrePixelFormat.h>

namespace tileview {

namespace {

constexpr int kNoMipmaps = 0;

} // namespace

std::vector<viewer::FeatureStyle> StylesFor(const viewer::Options& options, const std::string& layer)
{
    std::vector<viewer::FeatureStyle> out;
    // A style without a tile applies to each layer.
    for (const viewer::FeatureStyle& s : options.featureStyles)
        if (s.tile.empty() || s.tile == layer)
            out.push_back(s);
    return out;
}

void CreateFeatureTexture(const std::string& name, size_t featureCount, const std::vector<viewer::FeatureStyle>& styles)
{
    const tiles::FeatureGrid grid = tiles::FeatureGridFor(featureCount);
    std::vector<std::uint8_t> texels;
    texels.reserve(size_t(grid.columns) * size_t(grid.rows) * 4);
    // Each texel starts white with a share of 0, so a feature without a style keeps the file's
    // colour. The grid must hold at least featureCount texels, because the writes below are
    // bounded by that count.
    for (size_t texel = 0; texel < size_t(grid.columns) * size_t(grid.rows); ++texel)
        texels.insert(texels.end(), {255, 255, 255, tiles::ShareAlpha(0)});
    // Styles are applied in order, so a later one overwrites an earlier one of the same feature.
    // Feature 5 owns the bytes 20 to 23.
    for (const viewer::FeatureStyle& s : styles) {
        if (!s.className.empty() || s.id >= featureCount)
            continue;
        for (size_t c = 0; c < 3; ++c)
            texels[size_t(s.id) * 4 + c] = s.rgba[c];
        // Alpha carries either the hidden mark or the colour's share, so hiding wins over the
        // style's own alpha. An alpha of 51 is a share of 0.2.
        texels[size_t(s.id) * 4 + 3] = s.hidden ? tiles::kHiddenFeatureAlpha : tiles::ShareAlpha(s.rgba[3] / 255.0);
    }
    if (!CCreateGLTFObj::CreateTexture(CString(name), texels.data(), static_cast<unsigned>(texels.size()), grid.columns,
                                       grid.rows, static_cast<int>(Ogre::PF_BYTE_RGBA), kNoMipmaps))
        throw viewer::ViewerError(viewer::kExitEngine, "the engine made no feature texture " + name);
}

void NoteStylesWithoutFeature(const std::string& layer, size_t featureCount,
                              const std::vector<viewer::FeatureStyle>& styles, viewer::Notes& notes)
{
    for (const viewer::FeatureStyle& s : styles) {
        if (!s.className.empty()) {
            // Classes that reach a feature were made into its styles.
            notes.Say("note: " + layer + " has no feature of class " + s.className + ", so " +
                      (s.hidden ? "--hide-feature" : "--feature-color") + " class=" + s.className +
                      " changes nothing there");
            continue;
        }
        if (s.id < featureCount)
            continue;
        const std::string option = std::string(s.hidden ? "--hide-feature " : "--feature-color ") + std::to_string(s.id);
        // The case of no features is worded apart because featureCount - 1 would wrap around at 0.
        // With 3 features, id 7 is answered by "has 3 features (0 to 2)".
        notes.Say("note: " + layer +
                  (featureCount == 0 ? std::string(" has no features")
                                     : " has " + std::to_string(featureCount) + " features (0 to " +
                                           std::to_string(featureCount - 1) + ")") +
                  ", so " + option + " changes nothing there");
    }
}

} // namespace tileview
