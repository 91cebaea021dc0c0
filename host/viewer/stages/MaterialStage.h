// glTF materials become technique materials with their two programs, the
// first time a primitive uses them: textures, render states and samplers
// through CreateMaterial, the shader texts adapted for desktop GL and their
// uniforms through GenerateProgram. A technique whose uniforms differ from
// entity to entity in a way the engine does not supply (a node's inverse,
// its joints) gets a material for each entity that shows it.
#pragma once

#include "EngineMessages.h"
#include "Names.h"
#include "Notes.h"
#include "TextureStage.h"

#include "gltf/Model.h"
#include "gltf/ScenePose.h"
#include "prepare/AttributeLayout.h"
#include "prepare/SemanticValues.h"
#include "prepare/UniformFeeds.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

#include <functional>
#include <map>
#include <set>
#include <string>

namespace viewer {

struct BuiltMaterial {
    std::string name;
    prepare::AttributeLayout layout;
};

// What the host computes uniforms from: the scene at the moment shown and
// the camera the picture is taken with.
struct UniformContext {
    const gltf::ScenePose& pose;
    prepare::ViewState view;
    // Where the whole model is placed in the camera's world (a tile's place
    // in its tileset); the pose's worlds are in the model's own coordinates.
    gltf::Matrix placement = gltf::kIdentity;
    // True when entities are drawn at the placement alone, their nodes'
    // worlds carried by per-instance streams (instanced tiles).
    bool nodeWorldsInStreams = false;
};

// Sets anew, for a camera that moved, the uniforms a material's host
// computes from the view (a node-bound light's matrices, the view itself).
using ViewFollower = std::function<void(const prepare::ViewState&)>;

// Sets anew, for the scene moved to another moment, the uniforms a
// material's host computes from the pose (a skin's joint matrices).
using PoseFollower = std::function<void()>;

class MaterialStage {
public:
    // `messages`, when given, lends a failed shader's compiler log to the error.
    MaterialStage(const gltf::Model& model, const Names& names, Notes& notes, const UniformContext& context,
                  const ImageLimits& limits = {}, EngineMessages* messages = nullptr);

    // `materialId` empty: glTF's default material. `entity` is the placed
    // node the material is drawn on.
    const BuiltMaterial& Ensure(const std::string& materialId, const gltf::PlacedNode& entity);

    // True when each entity showing the material needs a material of its own.
    bool NeedsEntity(const std::string& materialId);

    // The layers that get copies of their own of the materials they show, so
    // that a constant set on a layer's materials (its alpha) reaches no other.
    void GiveOwnMaterials(const std::set<std::string>& layers) { m_ownMaterialLayers = layers; }

    // What keeps an entity's copy of a material apart from the shared one:
    // the entity itself when the technique's values follow it, its layer
    // when the layer has materials of its own; empty for the shared one.
    std::string VariantOf(const std::string& materialId, const gltf::PlacedNode& entity);

    const UniformContext& Context() const { return m_context; }

    // From here on, each material whose uniforms follow the view adds to
    // `followers` what sets them for another view; they outlive the stage
    // and hold the model and its pose.
    void FollowViewInto(std::vector<ViewFollower>* followers) { m_followers = followers; }

    // The same for the uniforms that follow the pose (ScenePose's content
    // replaced by that of another moment).
    void FollowPoseInto(std::vector<PoseFollower>* followers) { m_poseFollowers = followers; }

    // True when a material made so far has a uniform of that GLSL name.
    bool AnyHasUniform(const std::string& glslName) const { return m_uniformNames.count(glslName) > 0; }

private:
    struct TechniqueTexts {
        const gltf::Technique* technique;
        std::string key; // names the technique in messages
        std::string vertexText;
        std::string fragmentText;
    };
    struct HostFedUniform;
    struct JointUniform {
        std::string glslName;
        size_t count;
    };
    static void SetJointValues(const gltf::Model& model, const gltf::ScenePose& pose, const std::string& name,
                               const std::vector<JointUniform>& joints, const gltf::PlacedNode& entity);

    const gltf::Material& MaterialOf(const std::string& materialId) const;
    const gltf::Technique& TechniqueOf(const gltf::Material& material) const;
    TechniqueTexts TextsFor(const gltf::Material& material) const;
    GLTFUtils::UniformsData HostValue(const std::string& glslName, const gltf::TechniqueParameter& parameter,
                                      const prepare::UniformFeed& feed, const gltf::PlacedNode& entity) const;
    void Generate(const std::string& name, const TechniqueTexts& texts, const prepare::AttributeLayout& layout,
                  AcArray<GLTFUtils::UniformsData>& uniforms);
    void SetJoints(const std::string& name, const std::vector<JointUniform>& joints, const gltf::PlacedNode& entity);
    void AddViewFollower(const BuiltMaterial& built, const TechniqueTexts& texts,
                         const AcArray<GLTFUtils::UniformsData>& uniforms, std::vector<HostFedUniform> hostFed);

    const gltf::Model& m_model;
    const Names& m_names;
    Notes& m_notes;
    const UniformContext& m_context;
    TextureStage m_textures;
    EngineMessages* m_messages;
    std::map<std::string, BuiltMaterial> m_built;
    std::set<std::string> m_uniformNames;
    std::map<std::string, bool> m_needsEntity; // by material id
    std::set<std::string> m_ownMaterialLayers;
    std::vector<ViewFollower>* m_followers = nullptr;
    std::vector<PoseFollower>* m_poseFollowers = nullptr;
};

} // namespace viewer
