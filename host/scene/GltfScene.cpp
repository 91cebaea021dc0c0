// The scene library's interface: each member runs the viewer's stages under
// a catch-all, so that no exception reaches the host.
#include <VexaGltfScene/GltfScene.h>

#include "CameraView.h"
#include "ContentBuild.h"
#include "SceneErrors.h"
#include "TileStreamer.h"

#include "stages/CameraSetup.h"
#include "stages/ModelFile.h"
#include "stages/Picker.h"
#include "tilestages/TileInputs.h"
#include "tilestages/TilePlacing.h"
#include "tilestages/TileReading.h"

#include "tiles/ContentSource.h"
#include "tiles/Selection.h"
#include "tiles/Tileset.h"

#include <OgreCamera.h>
#include <OgreViewport.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <utility>

namespace vexa {

namespace {

bool IsUrl(const std::string& input)
{
    return input.rfind("http://", 0) == 0 || input.rfind("https://", 0) == 0;
}

viewer::Options ViewerOptionsOf(const std::string& input, const SceneOpenOptions& options,
                                std::optional<double> time)
{
    viewer::Options out;
    out.input = input;
    out.maxBytes = options.maxBytes;
    out.maxTextureSize = options.maxTextureSize;
    out.maxScreenSpaceError = options.maxScreenSpaceError;
    out.environment = options.environment;
    out.variant = options.variant;
    out.time = time;
    return out;
}

tiles::SourceSettings SourceSettingsOf(const SceneOpenOptions& options)
{
    tiles::SourceSettings settings;
    settings.cacheFolder = options.cacheFolder;
    return settings;
}

} // namespace

struct GltfScene::State {
    explicit State(Ogre::SceneManager* s) : scene(s)
    {
        notes.SendTo([this](const std::string& line) { gathered.push_back(line); });
    }

    Ogre::SceneManager* scene;
    std::vector<std::string> gathered;
    viewer::Notes notes{false};

    // What is open: the input, its options, and either built models (a glTF
    // file or a single tile) or a tileset's streamer.
    bool open = false;
    std::string input;
    SceneOpenOptions openOptions;
    std::optional<double> time;
    viewer::Options options;
    std::optional<viewer::EnvironmentLight> environment;
    std::optional<vexascene::BuiltModels> fixed;
    std::unique_ptr<vexascene::TileStreamer> tiles;
    gltf::Matrix contentToScene = gltf::kIdentity;
    prepare::ViewState lastView; // the camera of the last Update
    vexascene::BuiltContent shared; // made for all the content, taken out last

    vexascene::BuildSession Session()
    {
        return vexascene::BuildSession{scene, &options, &notes, &*environment, &shared};
    }
    void OpenInput();
    void OpenFile();
    void OpenSingleTile();
    void OpenTileset();
    void CloseContent();
};

void GltfScene::State::OpenInput()
{
    options = ViewerOptionsOf(input, openOptions, time);
    environment.emplace(openOptions.environment);
    if (tileview::IsTilesetPath(input))
        OpenTileset();
    else if (tileview::IsTileInput(input))
        OpenSingleTile();
    else
        OpenFile();
}

void GltfScene::State::OpenFile()
{
    gltf::ReadBudget budget(options.maxBytes);
    const std::string stem =
        openOptions.name.empty() ? std::filesystem::path(input).stem().string() : openOptions.name;
    std::deque<viewer::SceneModel> models;
    models.emplace_back(viewer::LoadModelFile(options, notes, budget), stem);
    // Built for a still camera; the first Update sets the view's values.
    fixed = vexascene::BuildModels(std::move(models), prepare::ViewState{}, budget, Session());
}

void GltfScene::State::OpenSingleTile()
{
    const tiles::OpenedSource opened = tiles::OpenContentSource(input, SourceSettingsOf(openOptions));
    const std::string name = tiles::FileNameOf(input);
    gltf::ReadBudget budget(options.maxBytes);
    // The files the tile's glTF names are read from where the tile lies.
    const std::unique_ptr<gltf::ReadingBoundary> within = opened.source->Boundary();
    const tiles::Bytes bytes = tiles::ReadTopOf(input, opened, name, &budget);
    const tiles::TileContent content = tiles::ReadTile(tiles::ByteView(bytes), name, &budget);
    std::deque<viewer::SceneModel> models = tileview::SingleTileModels(
        content, openOptions.name.empty() ? name : openOptions.name, opened.source, options, budget);
    contentToScene = tileview::SingleTileFrame(content);
    fixed = vexascene::BuildModels(std::move(models), prepare::ViewState{}, budget, Session());
}

void GltfScene::State::OpenTileset()
{
    gltf::ReadBudget budget(options.maxBytes);
    tiles::Tileset tileset = tiles::ReadTileset(input, &budget, SourceSettingsOf(openOptions));
    contentToScene = tiles::ViewerFrameOf(tileset);
    vexascene::StreamLimits limits;
    limits.memoryBudget = openOptions.memoryBudget;
    limits.maxScreenSpaceError = openOptions.maxScreenSpaceError;
    limits.buildPerUpdate = std::chrono::duration<double, std::milli>(openOptions.buildMillisecondsPerUpdate);
    limits.maxBytesPerTile = openOptions.maxBytes;
    limits.workerThreads = openOptions.workerThreads;
    tiles = std::make_unique<vexascene::TileStreamer>(std::move(tileset), Session(), limits);
}

void GltfScene::State::CloseContent()
{
    if (fixed)
        vexascene::TakeOut(fixed->content);
    fixed.reset();
    tiles.reset();
    vexascene::TakeOut(std::exchange(shared, {}));
    contentToScene = gltf::kIdentity;
    open = false;
}

GltfScene::GltfScene(Ogre::SceneManager* scene) : m_state(std::make_unique<State>(scene)) {}

GltfScene::~GltfScene()
{
    Close();
}

SceneResult GltfScene::Open(const std::string& pathOrUrl, const SceneOpenOptions& options)
{
    Close();
    if (!m_state->scene)
        return vexascene::Failure(SceneErrorKind::BadArgument, "no scene manager was given");
    if (IsUrl(pathOrUrl) && !tileview::IsTileInput(pathOrUrl))
        return vexascene::Failure(SceneErrorKind::BadArgument,
                                  pathOrUrl + ": glTF files are read from disk; tiles and tilesets also over http(s)");
    m_state->input = pathOrUrl;
    m_state->openOptions = options;
    try {
        m_state->OpenInput();
        m_state->open = true;
        return {};
    } catch (...) {
        const SceneResult failed = vexascene::ResultOfCurrentException();
        m_state->CloseContent();
        return failed;
    }
}

SceneResult GltfScene::SetTime(double seconds)
{
    if (!m_state->open)
        return vexascene::Failure(SceneErrorKind::NotOpen, "no scene is open");
    if (!std::isfinite(seconds))
        return vexascene::Failure(SceneErrorKind::BadArgument, "the time is not a finite number");
    m_state->time = seconds;
    if (!m_state->fixed) {
        // Tiles built from now on are posed at the new moment.
        m_state->options.time = seconds;
        return {};
    }
    try {
        if (vexascene::Repose(*m_state->fixed, seconds, m_state->lastView))
            return {};
        // Morph weights are in the meshes: read and built again at the new moment.
        vexascene::TakeOut(m_state->fixed->content);
        m_state->fixed.reset();
        m_state->OpenInput();
        return {};
    } catch (...) {
        const SceneResult failed = vexascene::ResultOfCurrentException();
        m_state->CloseContent();
        return failed;
    }
}

SceneUpdateCounts GltfScene::Update(Ogre::Camera* camera, Ogre::Viewport* viewport)
{
    SceneUpdateCounts counts;
    if (!m_state->open || !camera || !viewport)
        return counts;
    try {
        if (m_state->tiles)
            return m_state->tiles->Update(*camera, *viewport);
        m_state->lastView = vexascene::ViewStateOf(*camera, *viewport);
        vexascene::FollowView(*m_state->fixed, m_state->lastView);
        counts.loaded = 1;
        counts.bytesHeld = m_state->fixed->bytesHeld;
    } catch (...) {
        m_state->notes.Say(vexascene::ResultOfCurrentException().message);
    }
    return counts;
}

ScenePick GltfScene::Pick(Ogre::Viewport* viewport, int x, int y)
{
    ScenePick pick;
    if (!viewport || !viewport->getCamera() || !m_state->scene)
        return pick;
    try {
        const std::vector<viewer::PickHit> hits =
            viewer::Pick(m_state->scene, viewport->getCamera(), viewport->getActualWidth(),
                         viewport->getActualHeight(), {{x, y}});
        if (hits.empty() || !hits.front().hit)
            return pick;
        const viewer::PickHit& hit = hits.front();
        pick = ScenePick{true, hit.entity, hit.node, hit.layer, hit.feature};
    } catch (...) {
        m_state->notes.Say(vexascene::ResultOfCurrentException().message);
    }
    return pick;
}

std::array<double, 16> GltfScene::ContentToScene() const
{
    return m_state->contentToScene;
}

std::vector<std::string> GltfScene::TakeNotes()
{
    return std::exchange(m_state->gathered, {});
}

void GltfScene::Close()
{
    try {
        m_state->CloseContent();
    } catch (...) {
        m_state->notes.Say(vexascene::ResultOfCurrentException().message);
    }
}

bool GltfScene::IsOpen() const
{
    return m_state->open;
}

} // namespace vexa
