// Tiles built on the real engine as vexa-gltf-view builds them: a tile file
// alone, or a tileset with the files it names (TileBundle.h), read through
// the viewer's tile readers and its tile selection for the fitted view, then
// the stages every run goes through (pose, fitted camera, the budget's charge
// for what the engine will hold, materials with their shared programs,
// meshes, instances and points, entities on the tiles' layers) and one
// frame. Everything filed under the input's names is destroyed again, and
// the engine must hold as many meshes, materials and textures as before: a
// model's names that the viewer's teardown does not reach are a finding,
// as are a crash, a sanitizer report or a hang.
#include "TileBundle.h"

#include "CameraSetup.h"
#include "EngineHolding.h"
#include "ExitCodes.h"
#include "HostEngine.h"
#include "SceneBuild.h"
#include "tilestages/TileReading.h"

#include "gltf/LoadError.h"
#include "tiles/Selection.h"
#include "tiles/Tileset.h"

#include <VexaOgreAppGLTF/CreateGLTFObj.h>

#include <OgreException.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreTextureManager.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace {

viewer::HostEngine* g_engine = nullptr;
std::string g_folder;
bool g_verbose = false;
// As a run reads tiles, but lower, so that a run does not spend its memory
// on one input: what states more is refused as --max-bytes refuses it.
constexpr std::uint64_t kBudget = 256u << 20;

struct ReadTiles {
    std::deque<viewer::SceneModel> models;
    std::vector<gltf::Vector3> emptyOutline; // a tileset's root volume, framed when nothing is drawn
};

viewer::Options FuzzOptions()
{
    viewer::Options options;
    options.width = g_engine->Width();
    options.height = g_engine->Height();
    options.maxBytes = kBudget;
    options.quiet = true;
    return options;
}

ReadTiles Read(const vexafuzz::TileBundle& bundle, const std::string& path, const viewer::Options& options,
               gltf::ReadBudget& budget, viewer::Notes& notes)
{
    ReadTiles read;
    if (!bundle.isTileset) {
        const std::string name = std::filesystem::path(path).filename().string();
        const tiles::Bytes bytes = tiles::ReadTopFile(path, name, &budget);
        read.models = tileview::SingleTileModels(tiles::ReadTile(tiles::ByteView(bytes), name, &budget), name,
                                                 g_folder, options, budget);
        return read;
    }
    const tiles::Tileset tileset = tiles::ReadTileset(path, &budget);
    const gltf::ReadingBoundary within(tileset.folder);
    const tiles::View view = tiles::FittedViewOf(tileset, options.width, options.height);
    const std::vector<tiles::Selected> selected = tiles::SelectTiles(tileset, view, options.maxScreenSpaceError);
    read.models = tileview::ReadSelectedTiles(tileset, selected, options, budget, notes);
    read.emptyOutline = tiles::RootVolumeOutline(tileset);
    return read;
}

void Build(ReadTiles& read, const viewer::Options& options, gltf::ReadBudget& budget, viewer::Notes& notes)
{
    viewer::PoseModels(read.models, options.time);
    std::vector<gltf::Vector3> fit = viewer::OutlineOf(read.models);
    if (fit.empty())
        fit = read.emptyOutline;
    const prepare::ViewState view =
        viewer::SetUpCamera(read.models, fit, options.camera, *g_engine, notes, "fuzz", viewer::ViewRequestOf(options));
    viewer::ChargeUncharged(read.models, budget);
    viewer::SceneBuildSettings settings;
    settings.images = viewer::ImageLimits{options.maxTextureSize, &budget};
    (void)viewer::BuildScene(read.models, view, settings, notes);
    (void)g_engine->RenderRgb();
}

template <typename Manager>
std::vector<std::string> NamesUnder(Manager& manager, const std::set<std::string>& prefixes)
{
    std::vector<std::string> found;
    for (auto it = manager.getResourceIterator(); it.hasMoreElements(); it.moveNext()) {
        const std::string& name = it.peekNextValue()->getName();
        for (const std::string& prefix : prefixes)
            if (name.compare(0, prefix.size(), prefix) == 0)
                found.push_back(name);
    }
    return found;
}

// Everything the build filed under the models' names and on their layers.
void RemoveBuilt(const std::deque<viewer::SceneModel>& models)
{
    std::set<std::string> prefixes;
    for (const viewer::SceneModel& m : models) {
        prefixes.insert(m.names.Stem() + "/");
        CCreateGLTFObj::DestoryAllObjBySceneNodeEx(CString(m.layer));
    }
    for (const std::string& mesh : NamesUnder(Ogre::MeshManager::getSingleton(), prefixes))
        CCreateGLTFObj::DestoryMesh(CString(mesh));
    for (const std::string& material : NamesUnder(Ogre::MaterialManager::getSingleton(), prefixes))
        CCreateGLTFObj::DestoryMaterial(CString(material));
    for (const std::string& texture : NamesUnder(Ogre::TextureManager::getSingleton(), prefixes))
        CCreateGLTFObj::DestoryTexture(CString(texture));
}

struct Holdings {
    size_t meshes, materials, textures;
    bool operator!=(const Holdings& o) const
    {
        return meshes != o.meshes || materials != o.materials || textures != o.textures;
    }
};

template <typename Manager>
size_t CountOf(Manager& manager)
{
    size_t count = 0;
    for (auto it = manager.getResourceIterator(); it.hasMoreElements(); it.moveNext())
        ++count;
    return count;
}

Holdings EngineHoldings()
{
    return {CountOf(Ogre::MeshManager::getSingleton()), CountOf(Ogre::MaterialManager::getSingleton()),
            CountOf(Ogre::TextureManager::getSingleton())};
}

void Say(const char* what, const std::string& why)
{
    if (g_verbose)
        std::fprintf(stderr, "%s: %s\n", what, why.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_folder = vexafuzz::MakeBundleFolder();
    g_engine = new viewer::HostEngine(64, 64, {0, 0, 0}); // never destroyed: see FuzzEngine.h
    const char* verbose = std::getenv("VEXA_FUZZ_VERBOSE");
    g_verbose = verbose && *verbose == '1';
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const vexafuzz::TileBundle bundle = vexafuzz::SplitBundle(data, size);
    const std::string path = vexafuzz::WriteBundle(bundle, g_folder);
    const viewer::Options options = FuzzOptions();
    gltf::ReadBudget budget(options.maxBytes);
    viewer::Notes notes(true);
    ReadTiles read;
    try {
        read = Read(bundle, path, options, budget, notes);
    } catch (const gltf::LoadError& error) {
        Say("not read", error.what());
        return 0;
    } catch (const viewer::ViewerError& error) {
        Say("not read", error.what());
        return 0;
    }
    // Programs are not counted: shared by their text, they stay for the
    // process, as in a run.
    const Holdings before = EngineHoldings();
    try {
        Build(read, options, budget, notes);
    } catch (const viewer::ViewerError& error) {
        Say("not built", error.what());
    } catch (const gltf::LoadError& error) {
        Say("not built", error.what());
    } catch (const Ogre::Exception& error) {
        Say("engine", error.getDescription());
    } catch (const std::bad_alloc&) {
        Say("engine", "out of memory");
    }
    RemoveBuilt(read.models);
    if (EngineHoldings() != before) {
        const Holdings after = EngineHoldings();
        std::fprintf(stderr, "left behind: %zu meshes, %zu materials, %zu textures\n", after.meshes - before.meshes,
                     after.materials - before.materials, after.textures - before.textures);
        std::abort();
    }
    return 0;
}
