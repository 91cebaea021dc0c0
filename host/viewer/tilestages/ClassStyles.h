// Styles that name a class of the batch table's hierarchy
// (`--hide-feature class=NAME`) stand for every feature of that class or of
// a class below it, the way the era's client selected features by class.
#pragma once

#include "stages/Options.h"
#include "tiles/BinaryTables.h"

#include <string>
#include <vector>

namespace tileview {

// `styles` with each class style replaced by one style per feature of the
// tile's that is of the class; a class style that reaches no feature stays
// as it is, for its note (NoteStylesWithoutFeature).
std::vector<viewer::FeatureStyle> ExpandClassStyles(const std::vector<viewer::FeatureStyle>& styles,
                                                    const tiles::BatchTable& table);

} // namespace tileview
