/*
 * Translates the viewer's options into the scene library's, and the library's failures into the
 * viewer's exit codes. PictureOpenOptionsOf starts from OpenOptionsOf and adds the picture's size
 * and view, while Require turns a failed result into a ViewerError for the caller to let through.
 */
#include "SceneOpening.h"

namespace viewer {

namespace {

vexa::SceneFeatureStyle SceneStyleOf(const FeatureStyle& style)
{
    vexa::SceneFeatureStyle out;
    out.tile = style.tile;
    out.id = style.id;
    out.className = style.className;
    out.rgba = style.rgba;
    out.hidden = style.hidden;
    return out;
}

} // namespace

ExitCode ExitCodeOf(vexa::SceneErrorKind kind)
{
    switch (kind) {
    case vexa::SceneErrorKind::EngineFailed:
        return kExitEngine;
    case vexa::SceneErrorKind::BadArgument:
    case vexa::SceneErrorKind::NotOpen:
        return kExitUsage;
    // Any kind not named above, including one added later, counts as a fault of the input.
    default:
        return kExitInput;
    }
}

void Require(const vexa::SceneResult& result)
{
    if (!result)
        throw ViewerError(ExitCodeOf(result.kind), result.message);
}

vexa::SceneOpenOptions OpenOptionsOf(const Options& options)
{
    vexa::SceneOpenOptions open;
    open.maxBytes = options.maxBytes;
    open.maxScreenSpaceError = options.maxScreenSpaceError;
    open.maxTextureSize = options.maxTextureSize;
    open.environment = options.environment;
    open.variant = options.variant;
    // Assigned only when the option was given; otherwise the value SceneOpenOptions starts with
    // stands.
    if (options.memoryBudget)
        open.memoryBudget = *options.memoryBudget;
    open.time = options.time;
    for (const FeatureStyle& style : options.featureStyles)
        open.featureStyles.push_back(SceneStyleOf(style));
    open.pointSize = options.pointSize;
    open.alphaConstant = options.alphaConstant;
    for (const LayerAlpha& faded : options.layerAlphas)
        open.ownMaterialLayers.push_back(faded.layer);
    open.progress = options.progress;
    open.cacheFolder = options.cache;
    open.transferTimeoutSeconds = options.httpTimeout;
    open.transferTimeoutName = "--http-timeout";
    open.caFile = options.caFile;
    // Shaders are edited to pass batch ids on only when something is picked.
    open.pickFeatures = !options.picks.empty() || options.window;
    // F frames a selected feature in the window.
    open.featureBounds = options.window;
    return open;
}

vexa::SceneOpenOptions PictureOpenOptionsOf(const Options& options)
{
    vexa::SceneOpenOptions open = OpenOptionsOf(options);
    // emplace() makes the optional present. A window run calls OpenOptionsOf alone and leaves it
    // empty.
    vexa::ScenePictureView& picture = open.picture.emplace();
    picture.width = options.width;
    picture.height = options.height;
    picture.side = options.view;
    // Both points or neither: with only a position or only a target, eye and target stay unset and
    // the side alone describes the view.
    if (options.cameraPosition && options.cameraTarget) {
        picture.eye = options.cameraPosition;
        picture.target = options.cameraTarget;
    }
    return open;
}

} // namespace viewer
