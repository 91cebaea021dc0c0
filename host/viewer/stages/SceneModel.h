// What a run puts on screen: one or more glTF models, each placed in the
// viewer's frame. A glTF file is one model where its own scene puts it; a
// tileset is a model for each tile (each inner tile of a composite), moved
// into place by the tile's transform, every entity on the tile's layer. A
// kind of content adds its own steps to the common build through a
// ContentKind (the feature texture a styled tile draws with, the instances
// of an instanced tile, the size of a cloud's points).
#pragma once

#include "Names.h"

#include "gltf/Model.h"
#include "gltf/ScenePose.h"
#include "gltf/Transforms.h"
#include "prepare/SemanticValues.h"
#include "tiles/BinaryTables.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace viewer {

class MaterialStage;
class Notes;

struct BuiltCounts {
    size_t entities = 0;
    size_t subMeshes = 0;
};

// The box of a feature's vertices, in the viewer's frame.
struct FeatureBox {
    gltf::Vector3 min{}, max{};
    bool empty = true;

    void Grow(const gltf::Vector3& p)
    {
        for (size_t k = 0; k < 3; ++k) {
            min[k] = empty ? p[k] : std::min(min[k], p[k]);
            max[k] = empty ? p[k] : std::max(max[k], p[k]);
        }
        empty = false;
    }
};

struct SceneModel;

class ContentKind {
public:
    virtual ~ContentKind() = default;
    // Before its materials are made, with the camera in place (textures the
    // materials sample, values that follow the view).
    virtual void BeforeMaterials(SceneModel&, const prepare::ViewState&, Notes&) {}
    // Places the model's entities when the kind draws them its own way;
    // false leaves them to the node stage.
    virtual bool PlaceEntities(SceneModel&, MaterialStage&, Notes&, unsigned& /*objectId*/, BuiltCounts&)
    {
        return false;
    }
    // Once its entities are placed.
    virtual void AfterBuild(const SceneModel&) {}
};

struct SceneModel {
    explicit SceneModel(gltf::Model m, std::string stem) : model(std::move(m)), names(std::move(stem)) {}

    gltf::Model model;
    Names names;
    gltf::Matrix base = gltf::kIdentity; // the model's coordinates into the viewer's frame
    std::string layer;                   // every entity on this layer; empty: a layer per root node
    // Drawn once at `base`, or once for each of these, each after `base`.
    std::vector<gltf::Matrix> instances;
    std::vector<std::uint32_t> instanceFeatures; // each instance's batch id; empty: its number
    std::shared_ptr<ContentKind> kind; // none: a glTF as its file has it
    std::optional<gltf::ScenePose> pose; // the scene at the moment shown, once posed
    bool charged = false; // what the engine will hold for it is charged to the budget already
    // What its materials set anew when the camera moves (MaterialStage.h).
    std::vector<std::function<void(const prepare::ViewState&)>> followView;
    // What they set anew when the pose changes (a skin's joints).
    std::vector<std::function<void()>> followPose;
    bool placedByNodes = false; // its entities stand on its nodes (the node stage placed them)
    // A tile's features: what a pick of one tells about it.
    std::shared_ptr<const tiles::BatchTable> batchTable;
    std::vector<FeatureBox> featureBoxes; // by batch id, where the run frames features
};

} // namespace viewer
