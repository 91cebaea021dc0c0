/*
 * Rewrites styles aimed at a class into copies aimed at single feature ids, the form
 * CreateFeatureTexture can apply.
 */
#include "ClassStyles.h"

namespace tileview {

namespace {

std::vector<unsigned> FeaturesOfClass(const tiles::BatchTable& table, const std::string& name)
{
    std::vector<unsigned> out;
    if (!table.hierarchy)
        return out;
    for (size_t feature = 0; feature < table.featureCount; ++feature)
        if (table.hierarchy->IsOfClass(feature, name))
            out.push_back(static_cast<unsigned>(feature));
    return out;
}

} // namespace

std::vector<viewer::FeatureStyle> ExpandClassStyles(const std::vector<viewer::FeatureStyle>& styles,
                                                    const tiles::BatchTable& table)
{
    std::vector<viewer::FeatureStyle> out;
    // Copies take the place of their class style, because the later style of a feature wins in the
    // texture: a class style on 2 and 5, then a style on 5, leaves 5 with the second.
    for (const viewer::FeatureStyle& style : styles) {
        if (style.className.empty()) {
            out.push_back(style);
            continue;
        }
        const std::vector<unsigned> features = FeaturesOfClass(table, style.className);
        if (features.empty())
            out.push_back(style);
        for (unsigned feature : features) {
            viewer::FeatureStyle one = style;
            // A style that keeps a class name is skipped by CreateFeatureTexture.
            one.className.clear();
            one.id = feature;
            out.push_back(one);
        }
    }
    return out;
}

} // namespace tileview
