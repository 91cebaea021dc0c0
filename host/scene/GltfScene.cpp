// The scene library's interface: each member runs the viewer's stages under
// a catch-all, so that no exception reaches the host.
#include <VexaGltfScene/GltfScene.h>

#include "CameraView.h"
#include "ContentBuild.h"
#include "ContentListing.h"
#include "ContentSummary.h"
#include "OpenOptions.h"
#include "PictureCamera.h"
#include "PictureTiles.h"
#include "SceneErrors.h"
#include "SceneReading.h"
#include "TileStreamer.h"

#include "stages/CameraSetup.h"
#include "stages/EngineMessages.h"
#include "stages/HoleCutter.h"
#include "stages/Picker.h"
#include "tilestages/TileInputs.h"

#include "tiles/ContentSource.h"
#include "tiles/Selection.h"

#include <OgreCamera.h>
#include <OgreLogManager.h>
#include <OgreViewport.h>

#include <cmath>
#include <optional>
#include <utility>

namespace vexa {

namespace {

bool IsUrl(const std::string& input)
{
    // rfind with position 0 can match only at the start, so a path that merely contains the scheme
    // further on is still a file. The comparison is case-sensitive.
    return input.rfind("http://", 0) == 0 || input.rfind("https://", 0) == 0;
}

// What Read and List refuse before reading anything.
SceneResult RefusedArguments(const std::string& pathOrUrl, const SceneOpenOptions& options)
{
    if (IsUrl(pathOrUrl) && !tileview::IsTileInput(pathOrUrl))
        return vexascene::Failure(SceneErrorKind::BadArgument,
                                  pathOrUrl + ": glTF files are read from disk; tiles and tilesets also over http(s)");
    if (const std::string fault = vexascene::PictureFault(options.picture); !fault.empty())
        return vexascene::Failure(SceneErrorKind::BadArgument, fault);
    // A default result counts as success, which is what lets the callers test `!refused`.
    return {};
}

Ogre::Log* EngineLog()
{
    // The pointer form gives null when the host has no log manager; the build then runs without
    // the engine's words.
    Ogre::LogManager* logs = Ogre::LogManager::getSingletonPtr();
    return logs ? logs->getDefaultLog() : nullptr;
}

// What Read read, waiting for Build; the open scene goes on as it was.
struct ReadInput {
    std::string input;
    SceneOpenOptions openOptions;
    viewer::Options options;
    vexascene::ReadContent content;
    std::vector<std::string> files;
    bool hasImages = false;
};

// Fills a fresh object and leaves the open scene alone. It lets exceptions through, so callers
// assign the result only when the whole reading succeeded.
ReadInput ReadAnew(const std::string& input, const SceneOpenOptions& openOptions, viewer::Notes& notes)
{
    ReadInput read{input, openOptions, vexascene::ViewerOptionsOf(input, openOptions), {}, {}, false};
    if (openOptions.progress)
        notes.ShowProgress();
    read.content = vexascene::ReadSceneContent(openOptions.name, read.options, openOptions.picture.has_value(), notes);
    for (const viewer::SceneModel& m : read.content.models) {
        read.files.insert(read.files.end(), m.model.filesRead.begin(), m.model.filesRead.end());
        read.hasImages = read.hasImages || !m.model.images.Empty();
    }
    return read;
}

} // namespace

// Everything behind the public class. The notes' callback captures `this` and Session hands out
// pointers to members, so the object must stay at one address; GltfScene keeps it behind a
// unique_ptr for its whole life. While a scene is open, exactly one of `fixed` and `tiles` is set,
// and Update relies on that.
struct GltfScene::State {
    explicit State(Ogre::SceneManager* s) : scene(s)
    {
        notes.SendTo([this](const std::string& line) {
            if (sink)
                sink(line);
            else
                gathered.push_back(line);
        });
    }
    // The log holds a pointer to `messages`, so the listener has to be removed before that member
    // is destroyed.
    ~State() { HearEngine(false); }

    Ogre::SceneManager* scene;
    std::vector<std::string> gathered;
    std::function<void(const std::string&)> sink;
    viewer::Notes notes{false};
    // The engine's log while content is built, so that a shader that fails
    // is reported with the compiler's words.
    viewer::EngineMessages messages;
    // The log being listened to, null when there is none. It is remembered so that the listener is
    // removed from the same log it was added to, even if the default log has changed since.
    Ogre::Log* heard = nullptr;

    // What is open: the input, its options, what was read and not yet
    // built, and either built models (a glTF file or a single tile) or a
    // tileset's streamer.
    std::optional<ReadInput> read;
    // The moment SetTime set last: content opened later without a moment
    // of its own is posed there too.
    std::optional<double> time;
    bool open = false;
    std::string input;
    SceneOpenOptions openOptions;
    viewer::Options options;
    std::vector<std::string> files;
    bool hasImages = false;
    std::optional<viewer::EnvironmentLight> environment;
    std::unique_ptr<viewer::HoleCutter> holes;
    std::optional<vexascene::BuiltModels> fixed;
    size_t fixedTiles = 0; // a single tile, or the tiles a picture selected
    std::set<std::string> fixedTileLayers;
    std::optional<tiles::Tileset> pictureTileset; // what a picture's tiles were read from
    std::string whyNothingIsDrawn;
    std::vector<gltf::Vector3> emptyOutline;
    std::unique_ptr<vexascene::TileStreamer> tiles;
    // Kept outside the streamer so that a freeze asked for before a tileset is open, or between
    // two of them, still reaches the next streamer.
    bool frozen = false;
    gltf::Matrix contentToScene = gltf::kIdentity;
    prepare::ViewState lastView; // the camera of the last Update
    vexascene::BuiltContent shared; // made for all the content, taken out last

    // Requires `environment` to be set, since it is dereferenced here. The session points at this
    // object's members rather than copying them: a later change to `options`, such as the moment
    // in SetTime, is seen through a session already handed out.
    vexascene::BuildSession Session()
    {
        vexascene::BuildSession session;
        session.scene = scene;
        session.options = &options;
        session.notes = &notes;
        session.environment = &*environment;
        session.shared = &shared;
        session.messages = &messages;
        session.ownMaterialLayers = vexascene::OwnMaterialLayersOf(openOptions);
        session.featureBoxes = openOptions.featureBounds;
        return session;
    }
    void HearEngine(bool hear);
    void BuildInput();
    void CloseContent();
    vexascene::ShownContent Shown() const;
};

// Asking for the current state again does nothing, so the listener is never added twice. With no
// engine log the assignment in the condition gives null, and a later call tries again.
void GltfScene::State::HearEngine(bool hear)
{
    if (heard && !hear) {
        heard->removeListener(&messages);
        heard = nullptr;
    } else if (!heard && hear && (heard = EngineLog())) {
        heard->addListener(&messages);
    }
}

// Turns the pending input into the open content. `read` must be set. Exceptions pass through with
// the state half filled, so both callers answer them with CloseContent.
void GltfScene::State::BuildInput()
{
    ReadInput taken = std::move(*read);
    // The pending input is cleared before anything can fail, so Content reports the files of the
    // state from here on and not those of a moved-from object.
    read.reset();
    input = std::move(taken.input);
    openOptions = std::move(taken.openOptions);
    options = std::move(taken.options);
    files = std::move(taken.files);
    hasImages = taken.hasImages;
    vexascene::ReadContent content = std::move(taken.content);
    HearEngine(true);
    // Has to come before the calls of Session below, which take the address of the environment
    // light.
    environment.emplace(openOptions.environment);
    // A cutter may already be there: SetTime builds again without closing, and then the existing
    // one is kept.
    if (openOptions.cutHoles && !holes)
        holes = std::make_unique<viewer::HoleCutter>(scene);
    // A tileset opened for viewing is streamed. For a picture its tiles have already been read
    // into models, so it takes the path of fixed content further down, like a file or a single
    // tile.
    if (content.tileset && !content.picture) {
        vexascene::StreamLimits limits;
        limits.memoryBudget = openOptions.memoryBudget;
        limits.maxScreenSpaceError = openOptions.maxScreenSpaceError;
        limits.buildPerUpdate = std::chrono::duration<double, std::milli>(openOptions.buildMillisecondsPerUpdate);
        limits.maxBytesPerTile = openOptions.maxBytes;
        limits.buildEverySelected = openOptions.buildEverySelectedTile;
        limits.workerThreads = openOptions.workerThreads;
        // Taken before the next statement moves the tileset out of `content`.
        contentToScene = tiles::ViewerFrameOf(*content.tileset);
        tiles = std::make_unique<vexascene::TileStreamer>(std::move(*content.tileset), Session(), limits);
        tiles->Freeze(frozen);
        return;
    }
    fixedTiles = content.tiles;
    fixedTileLayers = std::move(content.tileLayers);
    pictureTileset = std::move(content.tileset);
    contentToScene = content.contentToScene;
    whyNothingIsDrawn = content.whyNothingIsDrawn;
    emptyOutline = content.emptyOutline;
    // Built for a still camera, or a picture's; the first Update sets the view's values.
    const auto viewOf = [this](const std::vector<gltf::Vector3>& outline) {
        if (!openOptions.picture)
            return prepare::ViewState{};
        // Models without any points would leave nothing to frame, so the outline kept for empty
        // content stands in.
        return vexascene::PictureViewOf(*scene, outline.empty() ? emptyOutline : outline, options);
    };
    // The budget arrives with the read content and goes on to the build, so what the build still
    // charges counts against the same limit.
    fixed = vexascene::BuildModels(std::move(content.models), viewOf, *content.budget, Session());
}

// Puts the state back to closed, and is harmless when nothing is open. The order matters: the
// built content goes out first, while `fixed` still holds its names, then the streamer, and the
// shared resources only after both, because models of either kind may use them. The moment last
// set and the freeze flag survive for the next content.
void GltfScene::State::CloseContent()
{
    read.reset();
    if (fixed)
        vexascene::TakeOut(fixed->content);
    fixed.reset();
    tiles.reset();
    pictureTileset.reset();
    // The exchange leaves `shared` empty, so the next scene does not take these names out a second
    // time.
    vexascene::TakeOut(std::exchange(shared, {}));
    holes.reset();
    contentToScene = gltf::kIdentity;
    // Listening ends after the teardown, when no content is left that could cause a message.
    HearEngine(false);
    open = false;
}

// Gathers views of the open content without copying any models. The build pointers lead into
// `fixed` or the streamer, so the result is for use at once and must not be kept across an Update,
// SetTime or Close. When nothing is open the list of builds is empty.
vexascene::ShownContent GltfScene::State::Shown() const
{
    vexascene::ShownContent shown;
    if (fixed) {
        shown.builds.push_back(&*fixed);
        // Not the number of builds: a picture's selected tiles are all built together as one.
        shown.tiles = fixedTiles;
        shown.whyNothingIsDrawn = whyNothingIsDrawn;
        shown.emptyOutline = emptyOutline;
    } else if (tiles) {
        shown.builds = tiles->ShownBuilds();
        shown.tiles = shown.builds.size();
        shown.tileset = &tiles->Tileset();
        shown.emptyOutline = tiles::RootVolumeOutline(tiles->Tileset());
    }
    shown.environmentUsed = environment && environment->Used();
    return shown;
}

// Sorts by the path alone, without opening anything. Tile inputs are set apart first, and only
// what remains is split into web and disk.
SceneInputKind InputKindOf(const std::string& pathOrUrl)
{
    if (!tileview::IsTileInput(pathOrUrl))
        return tiles::IsWebLocation(pathOrUrl) ? SceneInputKind::GltfOverWeb : SceneInputKind::GltfFile;
    return tileview::IsTilesetPath(pathOrUrl) ? SceneInputKind::Tileset : SceneInputKind::Tile;
}

GltfScene::GltfScene(Ogre::SceneManager* scene) : m_state(std::make_unique<State>(scene)) {}

GltfScene::~GltfScene()
{
    // Takes the content out of the engine, so the engine and the scene manager must still be alive
    // when this object goes. Close lets no exception out, as a destructor needs.
    Close();
}

void GltfScene::UseSceneManager(Ogre::SceneManager* scene)
{
    // Ignored while a scene is open, because its nodes live in the old manager. Between Read and
    // Build a change is still accepted when nothing is open.
    if (!m_state->open)
        m_state->scene = scene;
}

SceneResult GltfScene::Open(const std::string& pathOrUrl, const SceneOpenOptions& options)
{
    const SceneResult read = Read(pathOrUrl, options);
    // The result converts to true on success, so a failed reading is returned as it is and the
    // scene that was open stays.
    return read ? Build() : read;
}

// Only reads; the open scene is untouched until Build. An earlier reading still waiting is dropped
// at once, even when the new arguments are then refused.
SceneResult GltfScene::Read(const std::string& pathOrUrl, const SceneOpenOptions& options)
{
    m_state->read.reset();
    if (const SceneResult refused = RefusedArguments(pathOrUrl, options); !refused)
        return refused;
    SceneOpenOptions posed = options;
    // The caller's own moment wins. After SetTime(2.5), content read without one is posed at 2.5
    // seconds.
    if (!posed.time)
        posed.time = m_state->time;
    try {
        m_state->read = ReadAnew(pathOrUrl, posed, m_state->notes);
        return {};
    } catch (...) {
        m_state->read.reset();
        return vexascene::ResultOfCurrentException();
    }
}

SceneResult GltfScene::List(const std::string& pathOrUrl, const SceneOpenOptions& options, std::string& listing)
{
    // Cleared first, so after any failure the caller holds an empty text and not an older listing.
    listing.clear();
    if (const SceneResult refused = RefusedArguments(pathOrUrl, options); !refused)
        return refused;
    try {
        listing =
            vexascene::ListContent(options.name, vexascene::ViewerOptionsOf(pathOrUrl, options), m_state->notes);
        return {};
    } catch (...) {
        return vexascene::ResultOfCurrentException();
    }
}

// Replaces the open scene with what Read left waiting. With nothing waiting it fails before the
// open scene is touched; past that point the old scene is closed, whether or not the new one can
// be built.
SceneResult GltfScene::Build()
{
    if (!m_state->read)
        return vexascene::Failure(SceneErrorKind::NotOpen, "nothing was read to build");
    // Closing also discards the pending reading, so it is set aside here and put back afterwards.
    ReadInput read = std::move(*m_state->read);
    Close();
    m_state->read = std::move(read);
    if (!m_state->scene) {
        m_state->read.reset();
        return vexascene::Failure(SceneErrorKind::BadArgument, "no scene manager was given");
    }
    try {
        m_state->BuildInput();
        // Set only once everything is built, so a failure never leaves the scene marked as open.
        m_state->open = true;
        return {};
    } catch (...) {
        const SceneResult failed = vexascene::ResultOfCurrentException();
        // Clears away whatever BuildInput had set up before it failed, the log listener and the
        // hole cutter among them.
        m_state->CloseContent();
        return failed;
    }
}

// Moves the content to another moment by the cheapest way that works: a streamer only gets the new
// time, fixed models are posed again in place, and models with animated morph weights are read and
// built anew. That last way reads from the input again and can fail, and then the scene is closed.
SceneResult GltfScene::SetTime(double seconds)
{
    if (!m_state->open)
        return vexascene::Failure(SceneErrorKind::NotOpen, "no scene is open");
    if (!std::isfinite(seconds))
        return vexascene::Failure(SceneErrorKind::BadArgument, "the time is not a finite number");
    m_state->time = seconds;
    // Stored in the open options as well, because ReadAnew below takes the moment from them.
    m_state->openOptions.time = seconds;
    // No fixed content means that a streamer is open, since one of the two is always set in an
    // open scene.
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
        // The old models go before the new ones are built. The recorder finds layers by names that
        // were not under the root before, so a layer of the same name still standing there would
        // be missed in the new record.
        m_state->fixed.reset();
        m_state->read = ReadAnew(m_state->input, m_state->openOptions, m_state->notes);
        m_state->BuildInput();
        return {};
    } catch (...) {
        const SceneResult failed = vexascene::ResultOfCurrentException();
        m_state->CloseContent();
        return failed;
    }
}

SceneResult GltfScene::UseContentCamera(Ogre::Camera* camera, Ogre::Viewport* viewport, const std::string& node)
{
    if (!m_state->open)
        return vexascene::Failure(SceneErrorKind::NotOpen, "no scene is open");
    if (!camera || !camera->getParentSceneNode() || !viewport)
        return vexascene::Failure(SceneErrorKind::BadArgument, "the camera is not on a scene node");
    // An empty name is passed on as the choice "file", meaning no particular node; the failures at
    // the end tell the two requests apart.
    const std::string choice = node.empty() ? "file" : node;
    try {
        // The builds are tried in the order shown and the first that can place the camera ends the
        // search, so with several tiles the earliest wins.
        for (const vexascene::BuiltModels* built : m_state->Shown().builds)
            if (viewer::PlaceAtModelCamera(*built->models, choice, *camera, *camera->getParentSceneNode())) {
                viewer::ViewOfCamera(*camera, viewport->getActualWidth(), viewport->getActualHeight());
                return {};
            }
    } catch (...) {
        return vexascene::ResultOfCurrentException();
    }
    // Reached when no build could place the camera. Without a node name the content simply has no
    // camera (NotFound); with one, the name given was wrong (BadArgument).
    if (node.empty())
        return vexascene::Failure(SceneErrorKind::NotFound, m_state->input + ": no node has a camera");
    return vexascene::Failure(SceneErrorKind::BadArgument, "the scene has no node \"" + node + "\"");
}

// Meant to be called for every frame. A tileset's streamer does its own work and counting, while
// fixed content only has its view-dependent values set anew. With nothing open, or a null
// argument, the counts come back as they start.
SceneUpdateCounts GltfScene::Update(Ogre::Camera* camera, Ogre::Viewport* viewport)
{
    SceneUpdateCounts counts;
    if (!m_state->open || !camera || !viewport)
        return counts;
    try {
        if (m_state->tiles)
            return m_state->tiles->Update(*camera, *viewport);
        // Remembered for SetTime, which has no camera of its own and poses the models for this
        // view.
        m_state->lastView = vexascene::ViewStateOf(*camera, *viewport);
        vexascene::FollowView(*m_state->fixed, m_state->lastView);
        // Fixed content counts as one loaded item, even when a picture built several tiles into
        // it.
        counts.loaded = 1;
        counts.bytesHeld = m_state->fixed->bytesHeld;
    } catch (...) {
        // There is no result to carry an error, so it goes to the notes and the caller gets the
        // counts reached so far.
        m_state->notes.Say(vexascene::ResultOfCurrentException().message);
    }
    return counts;
}

void GltfScene::FreezeSelection(bool frozen)
{
    // Stored even without a streamer; BuildInput hands it to the next one.
    m_state->frozen = frozen;
    if (m_state->tiles)
        m_state->tiles->Freeze(frozen);
}

SceneContent GltfScene::Content() const
{
    try {
        SceneContent content = vexascene::Summary(m_state->Shown());
        // A waiting reading takes precedence, so between Read and Build the host sees the files of
        // the new input. The counts and outline above still describe the scene that is open.
        content.files = m_state->read ? m_state->read->files : m_state->files;
        content.hasImages = m_state->read ? m_state->read->hasImages : m_state->hasImages;
        content.setTimeBuildsAnew = m_state->fixed && vexascene::PosedOnlyByReading(*m_state->fixed);
        return content;
    } catch (...) {
        m_state->notes.Say(vexascene::ResultOfCurrentException().message);
    }
    return {};
}

ScenePick GltfScene::Pick(Ogre::Viewport* viewport, int x, int y)
{
    ScenePick pick;
    // An open scene is not required: anything in the scene manager can be hit, and without content
    // of this scene the properties and the box simply stay empty.
    if (!viewport || !viewport->getCamera() || !m_state->scene)
        return pick;
    try {
        const std::vector<viewer::PickHit> hits =
            viewer::Pick(m_state->scene, viewport->getCamera(), viewport->getActualWidth(),
                         viewport->getActualHeight(), {{x, y}});
        // One point is asked for, so only the first entry matters, and it may itself say that
        // nothing was hit.
        if (hits.empty() || !hits.front().hit)
            return pick;
        const viewer::PickHit& hit = hits.front();
        const vexascene::ShownContent shown = m_state->Shown();
        pick = ScenePick{true, hit.entity, hit.node, hit.layer, hit.feature, vexascene::PropertiesOf(shown, hit),
                         vexascene::FeatureBoxOf(shown, hit)};
    } catch (...) {
        m_state->notes.Say(vexascene::ResultOfCurrentException().message);
    }
    return pick;
}

std::array<double, 16> GltfScene::ContentToScene() const
{
    // The identity matrix until content with a frame of its own is built, and again after closing.
    return m_state->contentToScene;
}

SceneResult GltfScene::CheckStyledTiles() const
{
    if (!m_state->open)
        return vexascene::Failure(SceneErrorKind::NotOpen, "no scene is open");
    // A glTF file on disk has no tiles, so it passes without a check.
    if (InputKindOf(m_state->input) == SceneInputKind::GltfFile)
        return {};
    try {
        // A style that is not met is reported by an exception, turned into a result below. A
        // streamer is asked for what it has selected now; fixed content uses the layers noted when
        // it was read.
        vexascene::RequireStyledTilesDrawn(m_state->options.featureStyles, m_state->tiles
                                                                               ? m_state->tiles->SelectedContents()
                                                                               : m_state->fixedTileLayers);
        return {};
    } catch (...) {
        return vexascene::ResultOfCurrentException();
    }
}

std::vector<std::string> GltfScene::TakeNotes()
{
    // Hands over the gathered lines and leaves the list empty, so each line is delivered once.
    return std::exchange(m_state->gathered, {});
}

void GltfScene::SendNotesTo(std::function<void(const std::string&)> sink)
{
    // Lines gathered earlier are not sent on and stay for TakeNotes. An empty function switches
    // back to gathering.
    m_state->sink = std::move(sink);
}

// May be called at any time, also twice. Failures end up in the notes, because the destructor and
// Build call this without expecting an exception.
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
