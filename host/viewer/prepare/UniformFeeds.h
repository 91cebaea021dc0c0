// Where each uniform of a technique gets its value: the file, an engine
// constant through the library's semantic values, or the host, once for the
// scene or once for each entity.
#pragma once

#include "gltf/Model.h"
#include "gltf/Parameters.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

namespace prepare {

enum class Feed {
    Value,  // the material's value or the parameter's default
    Engine, // an engine constant, named by `engine`
    Scene,  // computed by the host, the same for every entity: the camera's
            // matrices, the viewport, a node-bound parameter's node
    Entity, // computed by the host from the drawn node's transforms
    Joints, // the drawn node's joint matrices, set after the programs
    Unknown // a semantic nothing supplies; the value, if any, stands
};

struct UniformFeed {
    Feed feed = Feed::Value;
    gltf::UniformSemantic semantic = gltf::UniformSemantic::None;
    GLTFUtils::eQK_Semantic engine = GLTFUtils::SEM_NONE; // the record's semantic
};

// The library's semantic value for a name: its own strings, and the names of
// the values it has no string for ("VIEW", "VIEWINVERSE", "PROJECTIONINVERSE",
// "MODELVIEWINVERSE", "VIEWTRANSPOSE", "VIEWINVERSETRANSPOSE",
// "PROJECTIONTRANSPOSE", "VIEWPORTWIDTH", "VIEWPORTHEIGHT", "VIEWPORTSIZE").
GLTFUtils::eQK_Semantic LibrarySemantic(const std::string& name);

UniformFeed FeedOf(const gltf::TechniqueParameter& parameter);

// True when a uniform of the technique differs from entity to entity in a
// way the engine does not supply: each entity then needs a material of its own.
bool NeedsEntity(const gltf::Technique& technique);

} // namespace prepare
