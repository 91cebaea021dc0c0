#include "OpenOptions.h"

namespace vexascene {

namespace {

viewer::FeatureStyle ViewerStyleOf(const vexa::SceneFeatureStyle& style)
{
    viewer::FeatureStyle out;
    out.tile = style.tile;
    out.id = style.id;
    out.className = style.className;
    out.rgba = style.rgba;
    out.hidden = style.hidden;
    return out;
}

} // namespace

viewer::Options ViewerOptionsOf(const std::string& input, const vexa::SceneOpenOptions& options)
{
    viewer::Options out;
    out.input = input;
    out.maxBytes = options.maxBytes;
    out.maxTextureSize = options.maxTextureSize;
    out.maxScreenSpaceError = options.maxScreenSpaceError;
    out.environment = options.environment;
    out.variant = options.variant;
    out.time = options.time;
    for (const vexa::SceneFeatureStyle& style : options.featureStyles)
        out.featureStyles.push_back(ViewerStyleOf(style));
    out.pointSize = options.pointSize;
    out.alphaConstant = options.alphaConstant;
    out.progress = options.progress;
    out.pickFeatures = options.pickFeatures;
    out.cache = options.cacheFolder;
    out.httpTimeout = options.transferTimeoutSeconds;
    out.httpTimeoutName = options.transferTimeoutName;
    out.caFile = options.caFile;
    return out;
}

std::set<std::string> OwnMaterialLayersOf(const vexa::SceneOpenOptions& options)
{
    return {options.ownMaterialLayers.begin(), options.ownMaterialLayers.end()};
}

} // namespace vexascene
