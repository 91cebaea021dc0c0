#include "FeatureTexture.h"

#include "stages/ExitCodes.h"
#include "tiles/ModelEdits.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

#include <OgrePixelFormat.h>

namespace tileview {

namespace {

constexpr int kNoMipmaps = 0;

} // namespace

std::vector<viewer::FeatureStyle> StylesFor(const viewer::Options& options, const std::string& layer)
{
    std::vector<viewer::FeatureStyle> out;
    for (const viewer::FeatureStyle& s : options.featureStyles)
        if (s.tile.empty() || s.tile == layer)
            out.push_back(s);
    return out;
}

void CreateFeatureTexture(const std::string& name, size_t featureCount, const std::vector<viewer::FeatureStyle>& styles)
{
    const tiles::FeatureGrid grid = tiles::FeatureGridFor(featureCount);
    std::vector<std::uint8_t> texels(size_t(grid.columns) * size_t(grid.rows) * 4, 255);
    for (const viewer::FeatureStyle& s : styles) {
        if (s.id >= featureCount)
            continue;
        for (size_t c = 0; c < 4; ++c)
            texels[size_t(s.id) * 4 + c] = s.rgba[c];
    }
    if (!CCreateGLTFObj::CreateTexture(CString(name), texels.data(), static_cast<unsigned>(texels.size()), grid.columns,
                                       grid.rows, static_cast<int>(Ogre::PF_BYTE_RGBA), kNoMipmaps))
        throw viewer::ViewerError(viewer::kExitEngine, "the engine made no feature texture " + name);
}

} // namespace tileview
