// The viewer's build of a model on the real engine: a model that loads from
// the input bytes goes through the same stages as in vexa-gltf-view (pose,
// fitted camera, materials with their textures and programs, meshes, and
// entities on layers, all through the library's exported operations), one
// frame is drawn, and everything made is destroyed again. The viewer's own
// errors (bad input, an engine refusal) end an input as they end a run of
// the program; a crash, a sanitizer report or a hang is a finding.
#include "ModelBytes.h"

#include "CameraSetup.h"
#include "ExitCodes.h"
#include "HostEngine.h"
#include "MaterialStage.h"
#include "MeshStage.h"
#include "Names.h"
#include "NodeStage.h"
#include "Notes.h"

#include "gltf/LoadError.h"
#include "prepare/InstancedNodes.h"
#include "gltf/ScenePose.h"

#include <VexaOgreAppGLTF/CreateGLTFObj.h>

#include <OgreException.h>

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

viewer::HostEngine* g_engine = nullptr;
unsigned long g_inputs = 0;

// What the stages filed under the input's names goes again, so that the
// engine's state stays the same from one input to the next.
void RemoveBuilt(const gltf::Model& model, const viewer::Names& names, const std::vector<std::string>& layers)
{
    for (const std::string& layer : layers)
        CCreateGLTFObj::DestoryAllObjBySceneNodeEx(CString(layer));
    for (const gltf::Mesh& mesh : model.meshes)
        CCreateGLTFObj::DestoryMesh(CString(names.Mesh(mesh.id)));
    CCreateGLTFObj::DestoryMaterial(CString(names.Material("(default)")));
    for (const gltf::Material& material : model.materials)
        CCreateGLTFObj::DestoryMaterial(CString(names.Material(material.id)));
    for (const gltf::Image& image : model.images)
        CCreateGLTFObj::DestoryTexture(CString(names.Texture(image.id)));
}

std::vector<std::string> LayersOf(const gltf::ScenePose& pose, const viewer::Names& names)
{
    std::vector<std::string> layers;
    for (const gltf::PlacedNode& placed : pose.asFiled)
        layers.push_back(names.Layer(placed.root));
    return layers;
}

void Build(const gltf::Model& model, const viewer::Names& names, const gltf::ScenePose& pose)
{
    viewer::Notes notes(true);
    const viewer::UniformContext context{pose, viewer::SetUpCamera(model, pose, "fit", *g_engine, notes)};
    viewer::MaterialStage materials(model, names, notes, context);
    viewer::MeshStage meshes(model, names, notes, materials);
    viewer::PlaceNodes(model.path, pose, names, notes, meshes);
    (void)g_engine->RenderRgb();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vexafuzz::MakeModelFolder();
    g_engine = new viewer::HostEngine(64, 64, {0, 0, 0}); // never destroyed: see FuzzEngine.h
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    gltf::Model model;
    try {
        model = vexafuzz::LoadModelBytes(std::vector<std::uint8_t>(data, data + size));
        prepare::PrepareInstancedNodes(model);
    } catch (const gltf::LoadError&) {
        return 0;
    }
    // Names of this input's own, as files of different names have.
    const viewer::Names names("fuzz" + std::to_string(++g_inputs));
    std::optional<gltf::ScenePose> pose;
    try {
        pose = gltf::PoseScene(model, std::nullopt);
        Build(model, names, *pose);
    } catch (const viewer::ViewerError&) {
    } catch (const gltf::LoadError&) {
    } catch (const Ogre::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    RemoveBuilt(model, names, pose ? LayersOf(*pose, names) : std::vector<std::string>());
    return 0;
}
