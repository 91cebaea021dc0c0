// The stages every model of a run goes through on the engine, whatever it
// came from: materials (with the compiler's log of a shader that fails),
// meshes, entities placed where the model is, with the material's alpha;
// what a kind of content adds comes through its ContentKind.
#pragma once

#include "EngineMessages.h"
#include "Notes.h"
#include "SceneModel.h"
#include "TextureStage.h"

#include "prepare/SemanticValues.h"

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace viewer {

struct SceneBuildSettings {
    ImageLimits images;
    EngineMessages* messages = nullptr;
    std::set<std::string> ownMaterialLayers; // layers whose materials are copies of their own (faded ones)
    std::string alphaConstant;               // the constant --layer-alpha sets
    bool featureBoxes = false;               // where each tile's features lie is kept (for framing one)
};

struct SceneBuilt {
    BuiltCounts counts;
    bool alphaConstantFound = false;
    std::string whyNothingIsDrawn; // of a single model that put nothing on screen
};

// Poses every model at `moment` (nothing: as filed).
void PoseModels(std::deque<SceneModel>& models, std::optional<double> moment);

// What the view must take in, in the viewer's frame: every posed model's
// points, once for each instance.
std::vector<gltf::Vector3> OutlineOf(const std::deque<SceneModel>& models);

// Builds every posed model, with `view` for the uniforms the host computes.
SceneBuilt BuildScene(std::deque<SceneModel>& models, const prepare::ViewState& view,
                      const SceneBuildSettings& settings, Notes& notes);

// For a camera that moved: every uniform the host computes from the view
// set anew.
void FollowView(std::deque<SceneModel>& models, const prepare::ViewState& view);

} // namespace viewer
