/*
 * Answers the host's questions about the content on show by walking its builds, without changing
 * them. The summary adds up counts and joins outlines over every build. The two lookups for a
 * picked feature ask the builds in turn and stop at the first that knows the feature.
 */
#include "ContentSummary.h"

#include "stages/FeatureBounds.h"
#include "stages/FeatureProperties.h"
#include "stages/Repose.h"

#include "tiles/DrawnNothing.h"
#include "tiles/Selection.h"

#include <algorithm>

namespace vexascene {

namespace {

std::string WhyNothingIsDrawn(const ShownContent& shown)
{
    // The most specific reason wins: a tileset explains itself from its tree, then comes the
    // reason found while reading, then that of the first build. With no build at all the text is
    // empty.
    if (shown.tileset)
        return tiles::WhyTilesetDrawsNothing(*shown.tileset, shown.tiles);
    if (!shown.whyNothingIsDrawn.empty())
        return shown.whyNothingIsDrawn;
    return shown.builds.empty() ? std::string() : shown.builds.front()->result.whyNothingIsDrawn;
}

} // namespace

vexa::SceneContent Summary(const ShownContent& shown)
{
    vexa::SceneContent content;
    content.tiles = shown.tiles;
    content.environmentUsed = shown.environmentUsed;
    for (const BuiltModels* built : shown.builds) {
        content.entities += built->result.counts.entities;
        content.subMeshes += built->result.counts.subMeshes;
        content.alphaConstantFound = content.alphaConstantFound || built->result.alphaConstantFound;
        for (const gltf::Vector3& point : built->outline)
            content.outline.push_back({point[0], point[1], point[2]});
        // The longest animation counts: builds that end at 2 and 3.5 seconds give 3.5.
        content.animationSeconds = std::max(content.animationSeconds, viewer::AnimationsEnd(*built->models));
    }
    // The content drawn may fill a small part of its volume: the volume is
    // the outline only while there is none.
    if (content.outline.empty())
        for (const gltf::Vector3& point : shown.emptyOutline)
            content.outline.push_back({point[0], point[1], point[2]});
    // Counted over all builds, so one entity anywhere leaves the reason empty.
    if (content.entities == 0)
        content.whyNothingIsDrawn = WhyNothingIsDrawn(shown);
    return content;
}

std::string PropertiesOf(const ShownContent& shown, const viewer::PickHit& hit)
{
    for (const BuiltModels* built : shown.builds) {
        // A null value means that this build has no properties for the hit, so the search goes on
        // to the next one.
        const gltf::Json properties = viewer::FeatureProperties(*built->models, hit);
        if (!properties.is_null())
            return properties.dump();
    }
    return {};
}

std::optional<vexa::SceneBox> FeatureBoxOf(const ShownContent& shown, const viewer::PickHit& hit)
{
    for (const BuiltModels* built : shown.builds) {
        const viewer::FeatureBox box = viewer::FeatureBoxOf(*built->models, hit);
        // An empty box is skipped like a missing one, so the host never gets a box without extent
        // from a build that kept none.
        if (!box.empty)
            return vexa::SceneBox{{box.min[0], box.min[1], box.min[2]}, {box.max[0], box.max[1], box.max[2]}};
    }
    return std::nullopt;
}

} // namespace vexascene
