#include "ContentBuild.h"

#include "stages/EngineHolding.h"
#include "stages/Repose.h"
#include "stages/SceneBuild.h"
#include "stages/UploadedBytes.h"

#include <algorithm>
#include <utility>

namespace vexascene {

namespace {

viewer::SceneBuildSettings SettingsOf(const BuildSession& session, gltf::ReadBudget& budget)
{
    viewer::SceneBuildSettings settings;
    settings.images = viewer::ImageLimits{session.options->maxTextureSize, &budget};
    settings.messages = session.messages;
    settings.ownMaterialLayers = session.ownMaterialLayers;
    settings.alphaConstant = session.options->alphaConstant;
    settings.featureBoxes = session.featureBoxes;
    return settings;
}

std::uint64_t HeldBy(const std::deque<viewer::SceneModel>& models)
{
    std::uint64_t bytes = 0;
    for (const viewer::SceneModel& m : models) {
        viewer::EngineObjects objects = viewer::ObjectsOf(m.model, *m.pose);
        // The scene keeps each model, with what its build made beside the
        // engine's objects, until its tile is unloaded.
        objects.loadedModels = 1;
        bytes += viewer::HeldBytes(objects);
    }
    return bytes;
}

// Kept beside the engine's objects while the tile is loaded: one box for
// each feature, and a point cloud's points are features each.
std::uint64_t FeatureBoxBytes(const std::deque<viewer::SceneModel>& models)
{
    std::uint64_t bytes = 0;
    for (const viewer::SceneModel& m : models)
        bytes += m.featureBoxes.capacity() * sizeof(viewer::FeatureBox);
    return bytes;
}

bool OwnedBy(const std::deque<viewer::SceneModel>& models, const std::string& name)
{
    for (const viewer::SceneModel& m : models)
        if (name.rfind(m.names.Stem() + "/", 0) == 0)
            return true;
    return false;
}

// Their programs are in the engine, named by their text: the models'
// copies of the texts are not read again (a new moment of morph weights
// reads the file anew).
void ReleaseShaderTexts(std::deque<viewer::SceneModel>& models)
{
    for (viewer::SceneModel& m : models)
        for (gltf::Shader& shader : m.model.shaders)
            std::string().swap(shader.text);
}

// Resources of the models' own start with a model's stem; the others (the
// environment's texture, one for every model that reflects it) are the
// scene's, taken out when it closes.
void SetApartShared(BuiltContent& content, const std::deque<viewer::SceneModel>& models, BuiltContent& shared)
{
    for (auto [own, common] : {std::pair{&content.meshes, &shared.meshes}, std::pair{&content.materials, &shared.materials},
                               std::pair{&content.textures, &shared.textures}}) {
        auto split = std::stable_partition(own->begin(), own->end(),
                                           [&models](const std::string& name) { return OwnedBy(models, name); });
        common->insert(common->end(), split, own->end());
        own->erase(split, own->end());
    }
}

} // namespace

BuiltModels BuildModels(std::deque<viewer::SceneModel> models, const prepare::ViewState& view,
                        gltf::ReadBudget& budget, const BuildSession& session)
{
    return BuildModels(
        std::move(models), [&view](const std::vector<gltf::Vector3>&) { return view; }, budget, session);
}

BuiltModels BuildModels(std::deque<viewer::SceneModel> models, const ViewOfOutline& viewOf,
                        gltf::ReadBudget& budget, const BuildSession& session)
{
    BuiltModels built;
    built.models = std::make_unique<std::deque<viewer::SceneModel>>(std::move(models));
    std::deque<viewer::SceneModel>& held = *built.models;
    for (viewer::SceneModel& m : held)
        session.environment->Light(m.model);
    viewer::PoseModels(held, session.options->time);
    built.outline = viewer::OutlineOf(held);
    const prepare::ViewState view = viewOf(built.outline);
    viewer::ChargeUncharged(held, budget);
    built.bytesHeld = HeldBy(held);
    BuildRecorder recorder(*session.scene);
    try {
        built.result = viewer::BuildScene(held, view, SettingsOf(session, budget), *session.notes);
    } catch (...) {
        BuiltContent partial = recorder.Finish();
        SetApartShared(partial, *built.models, *session.shared);
        TakeOut(partial);
        throw;
    }
    built.content = recorder.Finish();
    built.bytesHeld += FeatureBoxBytes(held);
    SetApartShared(built.content, held, *session.shared);
    ReleaseShaderTexts(held);
    // Animated models keep their buffers: another moment reads their keys.
    viewer::ReleaseUploadedBytes(held, true);
    return built;
}

void FollowView(BuiltModels& built, const prepare::ViewState& view)
{
    viewer::FollowView(*built.models, view);
}

bool PosedOnlyByReading(const BuiltModels& built)
{
    return std::any_of(built.models->begin(), built.models->end(),
                       [](const viewer::SceneModel& m) { return m.model.morphWeightsAnimated; });
}

bool Repose(BuiltModels& built, double moment, const prepare::ViewState& view)
{
    if (PosedOnlyByReading(built))
        return false;
    viewer::ReposeModels(*built.models, moment, view);
    return true;
}

} // namespace vexascene
