// A scene of glTF content in a host's OGRE scene: a glTF 1.0 or 2.0 file, a
// 3D Tiles tile or a tileset, opened into the scene manager the host handed
// to VexaOgreAppGLTF, kept up to date once a frame for the host's camera, and
// taken out again. Everything it puts on screen goes through VexaOgreAppGLTF's
// exported operations; it never owns the engine.
//
// Call every member on the render thread (the thread the engine renders
// on), Read aside. No exception leaves any member: failures come back as a
// SceneResult.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#if defined(_WIN32)
#  if defined(VEXA_GLTFSCENE_BUILD)
#    define VEXA_GLTFSCENE_API __declspec(dllexport)
#  else
#    define VEXA_GLTFSCENE_API __declspec(dllimport)
#  endif
#else
#  define VEXA_GLTFSCENE_API __attribute__((visibility("default")))
#endif

namespace Ogre {
class Camera;
class SceneManager;
class Viewport;
} // namespace Ogre

namespace vexa {

// What kind of failure a SceneResult reports.
enum class SceneErrorKind {
    None,                 // success
    NotFound,             // the file, a file it names, or the URL is not there
    NotGltf,              // the bytes are no glTF, tile or tileset
    UnsupportedExtension, // the file requires a glTF extension this library cannot show
    LimitReached,         // reading or building would pass SceneOpenOptions::maxBytes
    BadInput,             // the content is broken or contradicts itself
    EngineFailed,         // the engine refused to build or render it
    NotOpen,              // the call needs an open scene
    BadArgument,          // the call's own arguments are wrong
};

struct SceneResult {
    SceneErrorKind kind = SceneErrorKind::None;
    std::string message; // one line naming the input and the fault; empty on success

    bool Ok() const { return kind == SceneErrorKind::None; }
    explicit operator bool() const { return Ok(); }
};

// How a tile's features look: one feature by its batch id, or every feature
// of a class of the batch table's hierarchy.
struct SceneFeatureStyle {
    std::string tile; // layer path of the tile (its content path); empty: every tile
    unsigned id = 0;  // batch id
    // Not empty: every feature of this class, or of a class below it,
    // instead of feature `id`.
    std::string className;
    // Alpha is the share of this colour that replaces the feature's own.
    std::array<std::uint8_t, 4> rgba{255, 255, 255, 255};
    bool hidden = false; // not drawn at all
};

// The one view a single picture (or a turntable) of a tileset is taken
// from: the camera fitted to the tileset's root volume, or placed by hand.
struct ScenePictureView {
    int width = 800; // the picture's size in pixels
    int height = 600;
    // The side the fitted view looks from ("front", "back", "left", "right",
    // "top", "bottom", "iso"); empty: from the front right, a little above.
    std::string side;
    // Both given: the camera stands at `eye` and looks at `target`, in the
    // scene's frame, instead of the fitted view.
    std::optional<std::array<double, 3>> eye;
    std::optional<std::array<double, 3>> target;
};

struct SceneOpenOptions {
    // The first part of every engine name and layer path of a glTF file's
    // content (its file stem when empty); tiles are on layers named by
    // their content paths.
    std::string name;
    // Bytes read and decoded for a glTF file, or for each tile, with what
    // the engine will hold for it; past it, LimitReached.
    std::uint64_t maxBytes = 1ull << 30;
    // What the loaded tiles may hold in the engine before tiles no longer
    // selected are unloaded, least recently used first.
    std::uint64_t memoryBudget = 512ull << 20;
    // A tile is refined while its geometric error covers more pixels than this.
    double maxScreenSpaceError = 16;
    // Time spent building arrived tiles in one Update, in milliseconds; at
    // least one tile is built each Update that has one waiting.
    double buildMillisecondsPerUpdate = 8;
    // Images wider or taller are reduced to fit.
    int maxTextureSize = 8192;
    // What glTF 2.0 materials reflect: empty for a studio sky, "none", or an
    // equirectangular image file.
    std::string environment;
    // The material variant shown (KHR_materials_variants); empty: the
    // primitives' own materials.
    std::string variant;
    // Where downloaded tiles are kept between runs (http and https
    // tilesets), read from there while the server's Cache-Control or
    // Expires says they are fresh (always when it says nothing); empty: no
    // cache.
    std::string cacheFolder;
    // The most one whole http(s) transfer may take, in seconds; past it,
    // the file is not read, and the message names the setting by
    // transferTimeoutName (a host names its own option there).
    double transferTimeoutSeconds = 60;
    std::string transferTimeoutName = "SceneOpenOptions::transferTimeoutSeconds";
    // A PEM file of certificate authorities trusted for https servers
    // besides the system's (a company's own); empty: the system's alone.
    // Servers are always verified.
    std::string caFile;
    // Worker threads that read, fetch and decode tiles; 0 reads them on the
    // render thread inside Update.
    unsigned workerThreads = 2;
    // The moment the content is posed at when built; none: the moment
    // SetTime set last, or as filed before any.
    std::optional<double> time;
    // Tiles' features recoloured or hidden, in this order (a later style
    // of the same feature wins).
    std::vector<SceneFeatureStyle> featureStyles;
    // Point clouds' points in pixels; 0: attenuated by the tile's geometric error.
    double pointSize = 0;
    // The uniform SetLayerObjAlpha sets on the materials of a layer.
    std::string alphaConstant = "u_alpha";
    // Layers whose entities get materials of their own, copied from the
    // shared ones, so that SetLayerObjAlpha on one of them fades it alone.
    std::vector<std::string> ownMaterialLayers;
    // Objects marked as holes (SetLayerObjHole) cut through what lies
    // behind them while the scene is open. Off for a host that cuts them
    // itself.
    bool cutHoles = false;
    // Every Update builds all the selected tiles that are missing, however
    // long that takes (a single picture rather than a moving camera).
    bool buildEverySelectedTile = false;
    // Reading's progress among the notes from the start, however quick.
    bool progress = false;
    // Tiles pass their features' batch ids on for Pick (their shaders are
    // edited for it); off: ScenePick::feature stays -1.
    bool pickFeatures = true;
    // Set: a tileset is one picture for this view rather than a stream.
    // Read selects its tiles for the view (in double precision) and reads
    // them all, one maxBytes shared by every tile; a tile that fails fails
    // Read (one whose content is missing is left out with a note), as does
    // a featureStyle naming a tile (of a tileset or a single tile) that is
    // not drawn (BadArgument). Build builds them all; Update selects no
    // other tiles, and Content().tiles counts those selected.
    std::optional<ScenePictureView> picture;
    // Tiles keep where each of their features lies (a box for each batch
    // id or instance, or each point of a cloud without batch ids), for
    // ScenePick::featureBox; counted in SceneUpdateCounts::bytesHeld.
    bool featureBounds = false;
};

struct SceneUpdateCounts {
    std::size_t selected = 0;  // tiles the camera wants drawn
    std::size_t loading = 0;   // selected tiles being read or waiting to be built
    std::size_t loaded = 0;    // tiles built in the engine (drawn or kept hidden)
    std::size_t built = 0;     // tiles built during this Update
    std::size_t unloaded = 0;  // tiles taken out during this Update
    std::size_t failed = 0;    // tiles that could not be read or built, in all
    // What the loaded content holds in the engine and beside it (estimated);
    // of a tileset also its parsed tree and the tiles read, not yet built.
    std::uint64_t bytesHeld = 0;
};

// A box in the scene's frame.
struct SceneBox {
    std::array<double, 3> min{};
    std::array<double, 3> max{};
};

// What lies under a pixel.
struct ScenePick {
    bool hit = false;
    std::string entity; // the engine's name of the entity
    std::string node;   // the object node it hangs on
    std::string layer;  // its layer path; empty on the root
    long feature = -1;  // batch id of the feature, where the content has them
    // The feature's row of its tile's batch table as a JSON object
    // (property name -> value, and its class where the table has a
    // hierarchy); empty when there is none.
    std::string properties;
    // Where the feature lies (its vertices, or the instances that are it;
    // a single point's box has no size), with SceneOpenOptions::featureBounds.
    std::optional<SceneBox> featureBox;
};

// What the open content put on screen.
struct SceneContent {
    std::size_t entities = 0;   // entities built and shown
    std::size_t subMeshes = 0;  // their sub-meshes
    std::size_t tiles = 0;      // tiles shown (a single tile counts one; a picture, those it selected)
    // Points to fit a camera to, in the scene's frame: what is shown, each
    // instance's own; a tileset's root volume while none of its tiles draws.
    std::vector<std::array<double, 3>> outline;
    // Why nothing is drawn, when nothing is; empty otherwise.
    std::string whyNothingIsDrawn;
    // Whether some material has SceneOpenOptions::alphaConstant.
    bool alphaConstantFound = false;
    // Whether some material takes light from SceneOpenOptions::environment.
    bool environmentUsed = false;
    // Known once Read is done: the files the content names (buffers,
    // shaders, images; a tileset's tiles aside), and whether it has images
    // to decode, for which a host may load an image codec before Build.
    std::vector<std::string> files;
    bool hasImages = false;
    // Where the content's animations end, in seconds (its latest key); 0: nothing moves.
    double animationSeconds = 0;
    // SetTime reads and builds the content again (its morph weights are
    // animated): its entities, materials and layer nodes are new after it.
    bool setTimeBuildsAnew = false;
};

// What Open takes an input for.
enum class SceneInputKind {
    GltfFile,    // a .gltf or .glb file on disk
    GltfOverWeb, // a glTF file named by an http(s) URL, which Open refuses
    Tileset,     // a tileset (.json), on disk or over http(s)
    Tile,        // a tile (.b3dm, .i3dm, .pnts, .cmpt, or a file whose first bytes are a tile's or gzip's; any other URL)
};

// Told by the input's name and, for a file of no extension it knows, by
// its first bytes; never fails (a file not there is a glTF file).
VEXA_GLTFSCENE_API SceneInputKind InputKindOf(const std::string& pathOrUrl);

class VEXA_GLTFSCENE_API GltfScene {
public:
    // `scene` is the scene manager the host handed to VexaOgreAppGLTF; it
    // must outlive this object.
    explicit GltfScene(Ogre::SceneManager* scene);
    // For a scene made before the engine started (Read while it starts):
    // the scene manager Build builds into, given while nothing is open.
    void UseSceneManager(Ogre::SceneManager* scene);
    // Closes what is still open.
    ~GltfScene();
    GltfScene(const GltfScene&) = delete;
    GltfScene& operator=(const GltfScene&) = delete;

    // Opens a .gltf/.glb file, a tile (.b3dm, .i3dm, .pnts, .cmpt) or a
    // tileset (.json), by path or http(s) URL. A glTF file or a tile is
    // built at once; a tileset's tiles come with Update. Closes what was
    // open before.
    SceneResult Open(const std::string& pathOrUrl, const SceneOpenOptions& options = {});

    // Open in two steps, for a host that reads while its engine starts:
    // Read touches no engine, and may run on another thread while no other
    // member runs; Build then puts what was read into the scene (on the
    // render thread). Build without a successful Read is NotOpen.
    SceneResult Read(const std::string& pathOrUrl, const SceneOpenOptions& options = {});
    SceneResult Build();

    // What the content holds, as the text of a listing: a glTF file's
    // layers, nodes, meshes, materials, techniques, skins and animations; a
    // tile's tables and the glTF it carries; a tileset's tree with the
    // tiles options.picture's view (the default picture's when none is
    // set) would draw. Touches no engine and leaves what is open as it is;
    // fails as Read does.
    SceneResult List(const std::string& pathOrUrl, const SceneOpenOptions& options, std::string& listing);

    // Places `camera` (on its scene node) where the content's camera
    // `node` is, with its projection; an empty `node` takes the first node
    // that has a camera (NotFound when none has one). NotOpen; BadArgument
    // for a node that is not there or has no camera.
    SceneResult UseContentCamera(Ogre::Camera* camera, Ogre::Viewport* viewport, const std::string& node = "");

    // The moment of the animations, skins and morph weights, in seconds.
    SceneResult SetTime(double seconds);

    // Once a frame, before the frame is rendered: selects the tiles the
    // camera needs, requests the missing ones, builds arrived ones within
    // the time budget, unloads unselected ones past the memory budget, and
    // sets anew what the content computes from the view.
    SceneUpdateCounts Update(Ogre::Camera* camera, Ogre::Viewport* viewport);

    // While frozen, Update keeps the tiles shown as they are (none built,
    // none unloaded) and only sets anew what the content computes from the
    // view: a camera moved to frame what was selected keeps the selection.
    void FreezeSelection(bool frozen);

    // What is on screen now.
    SceneContent Content() const;

    // What lies under pixel (x, y) of `viewport` (x from the left, y from
    // the top) as its camera sees the scene now.
    ScenePick Pick(Ogre::Viewport* viewport, int x, int y);

    // Where the content's own coordinates lie in the scene: the transform
    // (a 4 x 4 matrix, column after column) taking a point of a tileset's
    // or a tile's coordinates (Z up, metres; earth-centred for content on
    // the Earth) into the scene's frame, whose origin is the centre of the
    // tileset's root volume (or of the tile) and whose +Y is the up there.
    // A glTF file is shown in its own coordinates: the identity, as while
    // nothing is open.
    std::array<double, 16> ContentToScene() const;

    // BadArgument, naming the tile, when SceneOpenOptions::featureStyles
    // name a tile that is not drawn: of a tileset, one the last Update did
    // not select (a moving camera may select it later, so a stream's Read
    // takes it; a host that holds such a style a mistake asks after its
    // first Update); of a single tile, another tile. NotOpen while nothing
    // is open; a glTF file has no tiles to name.
    SceneResult CheckStyledTiles() const;

    // Notes gathered since the last call: content not shown, tiles that
    // failed and why (one line each).
    std::vector<std::string> TakeNotes();
    // From now on each note goes to `sink` as it is said, instead of being
    // gathered; an empty sink gathers them again.
    void SendNotesTo(std::function<void(const std::string&)> sink);

    // Takes out everything Open and Update put in (nodes, entities,
    // meshes, materials, textures); the scene is left as Open found it.
    void Close();

    bool IsOpen() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace vexa
