// What the open content shows, told to the host: the counts of what was
// built, the points to fit a camera to, why nothing is drawn, and a picked
// feature's row of its batch table.
#pragma once

#include "ContentBuild.h"

#include <VexaGltfScene/GltfScene.h>

#include "stages/Picker.h"

#include "tiles/Tileset.h"

#include <optional>
#include <string>
#include <vector>

namespace vexascene {

struct ShownContent {
    std::vector<const BuiltModels*> builds; // a file's one, or each shown tile's
    std::size_t tiles = 0;
    const tiles::Tileset* tileset = nullptr; // when a tileset is open
    std::string whyNothingIsDrawn;           // of the content read, when it draws nothing
    std::vector<gltf::Vector3> emptyOutline; // framed while nothing is shown (a tileset's volume)
    bool environmentUsed = false;
};

vexa::SceneContent Summary(const ShownContent& shown);

// The hit feature's properties as a JSON object's text; empty when it has none.
std::string PropertiesOf(const ShownContent& shown, const viewer::PickHit& hit);

// Where the hit feature lies, where its tile keeps its features' boxes.
std::optional<vexa::SceneBox> FeatureBoxOf(const ShownContent& shown, const viewer::PickHit& hit);

} // namespace vexascene
