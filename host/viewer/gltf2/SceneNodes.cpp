/*
 * Carries the cameras, nodes and scenes of a parsed glTF 2.0 document over to the engine's model,
 * where objects refer to each other by string id instead of by index. ConvertScene drives it:
 * cameras go first, then NodeIds fixes an id for every node, so that a node can name children that
 * come later in the list. Meshes are left to the caller's meshFor, which returns what the node
 * stores. An index that points at no node or camera ends the conversion with a LoadError.
 */
#include "SceneNodes.h"

#include "GpuInstancing.h"
#include "Skins.h"

#include "gltf/LoadError.h"
#include "gltf/Transforms.h"

#include <map>
#include <set>

namespace gltf2 {

namespace {

using gltf::LoadError;

// The local transform and its parts (decomposed from a matrix), which
// animations replace one by one.
void SetTransform(const tinygltf::Node& node, gltf::Node& out)
{
    // A full matrix wins over separate parts, which are then not read. It is copied as it stands
    // rather than rebuilt from the decomposed parts, which cannot express shear.
    if (node.matrix.size() == 16) {
        for (size_t i = 0; i < 16; ++i)
            out.local[i] = node.matrix[i];
        gltf::DecomposeTrs(out.local, out.translation, out.rotation, out.scale);
        return;
    }
    // The length test sits in the loop condition, so a part that is absent or of the wrong length
    // leaves the node's default in place.
    for (size_t i = 0; i < 3 && node.translation.size() == 3; ++i)
        out.translation[i] = node.translation[i];
    for (size_t i = 0; i < 4 && node.rotation.size() == 4; ++i)
        out.rotation[i] = node.rotation[i];
    for (size_t i = 0; i < 3 && node.scale.size() == 3; ++i)
        out.scale[i] = node.scale[i];
    out.local = gltf::ComposeTrs(out.translation, out.rotation, out.scale);
}

void ConvertCameras(const tinygltf::Model& document, gltf::Model& model)
{
    for (size_t i = 0; i < document.cameras.size(); ++i) {
        const tinygltf::Camera& camera = document.cameras[i];
        gltf::Camera& out = model.cameras.Add("camera" + std::to_string(i));
        out.type = camera.type;
        if (camera.type == "orthographic") {
            out.xmag = camera.orthographic.xmag;
            out.ymag = camera.orthographic.ymag;
            out.znear = camera.orthographic.znear;
            out.zfar = camera.orthographic.zfar;
        } else {
            // Any type other than orthographic ends up here, so the type copied above is
            // overwritten.
            out.type = "perspective";
            out.yfov = camera.perspective.yfov > 0 ? camera.perspective.yfov : out.yfov;
            out.aspectRatio = camera.perspective.aspectRatio;
            // Settled before the far plane, which is tested against it: a near plane of 0.1 with a
            // far plane of 0 gives 0.1 * 1e6 = 100000.
            out.znear = camera.perspective.znear > 0 ? camera.perspective.znear : out.znear;
            // No far plane: an infinite projection; the engine takes a far one.
            out.zfar = camera.perspective.zfar > out.znear ? camera.perspective.zfar : out.znear * 1e6;
        }
    }
}

} // namespace

// A node keeps its name as id when the name is not empty, occurs once and has no slash; others are
// numbered. Names "a", "a", "b" give "node0", "node1", "b".
std::vector<std::string> NodeIds(const tinygltf::Model& document)
{
    std::map<std::string, int> uses;
    for (const tinygltf::Node& node : document.nodes)
        ++uses[node.name];
    // The earlier node keeps a contested id: with the names "node1" and "", both start as "node1"
    // and the second becomes "node#1".
    std::set<std::string> taken;
    std::vector<std::string> ids;
    for (size_t i = 0; i < document.nodes.size(); ++i) {
        const std::string& name = document.nodes[i].name;
        const bool unique = !name.empty() && uses[name] == 1 && name.find('/') == std::string::npos;
        ids.push_back(unique ? name : "node" + std::to_string(i));
    }
    // A generated id may meet a name: those nodes fall back to their index
    // with a mark no name of the first kind can have.
    for (size_t i = 0; i < ids.size(); ++i)
        if (!taken.insert(ids[i]).second)
            ids[i] = "node#" + std::to_string(i);
    return ids;
}

void ConvertScene(const tinygltf::Model& document, gltf::Model& model, const MeshForNode& meshFor,
                  const std::map<int, std::vector<double>>& weights)
{
    ConvertCameras(document, model);
    const std::vector<std::string> ids = NodeIds(document);
    // Serves both children and scene roots; `who` opens the error message with the object holding
    // the bad index.
    auto nodeId = [&](int index, const std::string& who) {
        if (index < 0 || size_t(index) >= ids.size())
            throw LoadError(model.path, who + " names no node (" + std::to_string(index) + ")");
        return ids[size_t(index)];
    };
    for (size_t i = 0; i < document.nodes.size(); ++i) {
        const tinygltf::Node& node = document.nodes[i];
        const std::string who = "node " + std::to_string(i);
        gltf::Node out;
        out.id = ids[i];
        out.name = node.name.empty() ? ids[i] : node.name;
        for (int child : node.children)
            out.children.push_back(nodeId(child, who));
        out.instances = ReadInstanceTransforms(document, node, model.path, who);
        // An instancing extension that yields no transforms means nothing to draw, so the mesh is
        // dropped while the node keeps its children, camera and transform. Without the extension
        // an empty list is normal and the mesh stays.
        const bool noInstances = out.instances.empty() && node.extensions.count("EXT_mesh_gpu_instancing");
        if (node.mesh >= 0 && !noInstances) {
            // Weights given for this node's index take the place of the node's own.
            const auto animated = weights.find(int(i));
            out.meshes.push_back(meshFor(node.mesh, animated != weights.end() ? animated->second : node.weights,
                                         JointCount(document, node)));
        }
        if (node.camera >= 0) {
            if (size_t(node.camera) >= document.cameras.size())
                throw LoadError(model.path, who + " names no camera (" + std::to_string(node.camera) + ")");
            out.camera = "camera" + std::to_string(node.camera);
        }
        SetTransform(node, out);
        model.nodes.Add(out.id) = out;
    }
    for (size_t i = 0; i < document.scenes.size(); ++i) {
        gltf::Scene& scene = model.scenes.Add("scene" + std::to_string(i));
        for (int root : document.scenes[i].nodes)
            scene.nodes.push_back(nodeId(root, "scene " + std::to_string(i)));
    }
    // A missing or out-of-range default leaves model.scene as it was, without an error.
    if (document.defaultScene >= 0 && size_t(document.defaultScene) < document.scenes.size())
        model.scene = "scene" + std::to_string(document.defaultScene);
}

} // namespace gltf2
