/*
 * Turns the options a host opens a scene with into the forms the viewer's stages take: a plain
 * copy of the settings and a set of layer names. The copy checks nothing, so a picture's size,
 * side and camera reach the stages as given; PictureFault is the separate check, and it answers
 * with its returned text instead of throwing.
 */
#include "OpenOptions.h"

#include "gltf/FittedView.h"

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
    // Without a picture, the size, side and camera of `out` keep the defaults of viewer::Options.
    if (options.picture) {
        out.width = options.picture->width;
        out.height = options.picture->height;
        out.view = options.picture->side;
        out.cameraPosition = options.picture->eye;
        out.cameraTarget = options.picture->target;
    }
    return out;
}

// The checks run in the order size, side, then eye and target, and the first that fails gives the
// message: 0x600 with an unknown side is reported for its size alone.
std::string PictureFault(const std::optional<vexa::ScenePictureView>& picture)
{
    if (!picture)
        return {};
    if (picture->width < 1 || picture->height < 1)
        return "the picture is " + std::to_string(picture->width) + "x" + std::to_string(picture->height) +
               " pixels; it needs at least one each way";
    // NamedView wants a request to fill, but only its yes or no counts here. An empty side is not
    // looked up and passes.
    gltf::ViewRequest named;
    if (!picture->side.empty() && !gltf::NamedView(picture->side, named))
        return "no side \"" + picture->side + "\" to view from (front, back, left, right, top, bottom, iso)";
    if (picture->eye.has_value() != picture->target.has_value())
        return "the picture's eye and target are given together or not at all";
    return {};
}

std::set<std::string> OwnMaterialLayersOf(const vexa::SceneOpenOptions& options)
{
    // A layer listed twice becomes one entry.
    return {options.ownMaterialLayers.begin(), options.ownMaterialLayers.end()};
}

} // namespace vexascene
