// What the engine holds for what the viewer builds, charged to the run's
// --max-bytes before it is built, so that a run stays within the limit for
// what it keeps as well as for what it reads: a million root nodes or
// thousands of tiles are refused in one line rather than taking gigabytes.
// The figures are estimates of the engine's and the driver's memory for each
// kind of object, measured around the viewer's builds (docs/benchmarks.md,
// item 7) and rounded up.
#pragma once

#include "SceneModel.h"

#include "gltf/Model.h"
#include "gltf/Resources.h"
#include "gltf/ScenePose.h"

#include <cstdint>
#include <deque>
#include <string>

namespace viewer {

struct EngineObjects {
    std::uint64_t entities = 0;      // each with its object node
    std::uint64_t layers = 0;        // layer nodes
    std::uint64_t meshes = 0;        // shader meshes
    std::uint64_t materials = 0;     // technique materials with their pass and program parameters
    std::uint64_t geometryBytes = 0; // vertices and indices, instance streams
    std::uint64_t keptModels = 0;    // models held until they are built (tiles)
    // Models kept with all they made for as long as their tile is loaded
    // (a scene's streamed tiles); these stand for keptModels too.
    std::uint64_t loadedModels = 0;
};

std::uint64_t HeldBytes(const EngineObjects& objects);

// What `model` builds: each mesh and material once, its buffers' bytes (or,
// when more, what its primitives read, each on its own) as the engine's
// copies of its vertices and indices, and an entity for each mesh of each
// node (no layers: where they go is the caller's).
EngineObjects ObjectsOf(const gltf::Model& model);

// The same for the scene as posed: an entity for each mesh each placed node
// shows (a node reached twice is placed twice), a layer for each root.
EngineObjects ObjectsOf(const gltf::Model& model, const gltf::ScenePose& pose);

// Takes their bytes from `budget`; past it, a LoadError naming `file` and
// the objects.
void ChargeEngineObjects(gltf::ReadBudget& budget, const std::string& file, const EngineObjects& objects);

// What the engine will hold for each posed model not charged yet (a tile's
// model was charged as it was read), before any of it is built.
void ChargeUncharged(std::deque<SceneModel>& models, gltf::ReadBudget& budget);

} // namespace viewer
