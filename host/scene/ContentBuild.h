// Models read without the engine, built into it for a view through the
// viewer's stages, and what that build put in recorded so that it can be
// taken out again. A build that fails takes out what it had put in.
#pragma once

#include "BuiltContent.h"

#include "stages/Environment.h"
#include "stages/Notes.h"
#include "stages/EngineMessages.h"
#include "stages/Options.h"
#include "stages/SceneBuild.h"
#include "stages/SceneModel.h"

#include "gltf/Resources.h"
#include "prepare/SemanticValues.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Ogre {
class SceneManager;
}

namespace vexascene {

// Built models: kept for what they set anew when the camera moves; their
// buffers and images are given back once in the engine.
struct BuiltModels {
    std::unique_ptr<std::deque<viewer::SceneModel>> models;
    BuiltContent content;
    std::uint64_t bytesHeld = 0; // what the engine holds for them (estimated)
    viewer::SceneBuilt result;
    std::vector<gltf::Vector3> outline; // their points in the viewer's frame, posed
};

// What every build of one open scene shares.
struct BuildSession {
    Ogre::SceneManager* scene = nullptr;
    const viewer::Options* options = nullptr;
    viewer::Notes* notes = nullptr;
    viewer::EnvironmentLight* environment = nullptr;
    BuiltContent* shared = nullptr; // what builds made for every model of the scene
    viewer::EngineMessages* messages = nullptr; // quoted in a failed build's error
    std::set<std::string> ownMaterialLayers;
    bool featureBoxes = false; // where each tile's features lie is kept
};

// Throws LoadError or ViewerError; nothing of the models stays in the
// engine then.
BuiltModels BuildModels(std::deque<viewer::SceneModel> models, const prepare::ViewState& view,
                        gltf::ReadBudget& budget, const BuildSession& session);

// The same for the view `viewOf` makes of the posed models' outline (the
// camera that will frame them, for what is fixed at the build: the size of
// a point cloud's points).
using ViewOfOutline = std::function<prepare::ViewState(const std::vector<gltf::Vector3>& outline)>;
BuiltModels BuildModels(std::deque<viewer::SceneModel> models, const ViewOfOutline& viewOf,
                        gltf::ReadBudget& budget, const BuildSession& session);

// Every uniform the host computes from the view, set anew for `view`.
void FollowView(BuiltModels& built, const prepare::ViewState& view);

// Whether another moment needs the models read and built again: morph
// weights are sampled into the meshes as a model is read.
bool PosedOnlyByReading(const BuiltModels& built);

// The models moved to `moment` without building them again; false when
// they cannot be (PosedOnlyByReading).
bool Repose(BuiltModels& built, double moment, const prepare::ViewState& view);

} // namespace vexascene
