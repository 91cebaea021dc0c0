// Everything the library keeps between two calls of the host, in one owner,
// each piece with its lifetime. There are two lifetimes:
//
// Kept until unload. Names, handles and plain values: nothing here keeps an
// engine object alive or rides on one, so it may outlive any engine.
//   programNames          materials/ProgramCache       generated programs, program name -> engine name
//   effectSlots           postprocess/PostProcessState which effects are on: viewport (the host's) and compositor
//   waitingMaterialNames  meshes/SubMeshMaterials      per mesh handle, sub-mesh material names not made yet
//   pendingMesh           meshes/PendingMesh           the immediate mesh under construction
//   windowBindings        materials/WindowConstants    per material handle, the uniforms fed with 130/131
//   childPositions        frame/ChildPosition          per node made here, its place among its parent's
//                                                       children (checked before use, never dereferenced)
//   lastLayerName         frame/ScenePaths             the last layer path resolved and its node's name
//                                                       (a conversion of the host's string, no node)
//
// Engine-bound. Holds engine objects or rides on them; released on the host's
// release notification (NotifyRelease), at unload, and, for the parts on one
// scene manager, when that scene manager is destroyed.
//   meshBuilders          shadermesh/ShaderMeshRegistry the shader-mesh builders, holding their meshes
//   drawHooks             frame/DrawHooks               one hook per scene manager: instance counts and
//                                                       window constants, with the per-renderable counts
//
// Release order: the hooks leave their scene managers first (nothing of the
// library runs inside a frame any more), then the builders drop their meshes
// while the mesh manager still exists.
//
// The render context is the listener's (frame/Listener.h), as the host sees it.
#pragma once

#include "frame/DrawHooks.h"

#include "VexaOgreAppGLTF/platform/CString.h"

#include <OgreResource.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The immediate mesh under construction: BeginMesh, CreateSubMesh, EndMesh.
struct PendingMeshRecord {
    CString name;                        // empty: no mesh under construction
    Ogre::ManualObject* object = nullptr;
    // Where the object was made and under which name, so that it can be found
    // again: the host may clear its scene while a mesh is under construction,
    // and the pointer alone cannot tell whether the object still exists.
    Ogre::SceneManager* scene = nullptr;
    Ogre::String objectName;
    // The material each section asked for: for a material that does not
    // exist yet the engine keeps only its default material's name.
    std::vector<Ogre::String> materials;
};

// A layer path as the host passed it (every byte, NULs included) and the name
// of its layer node. The name depends on the path alone; the node is looked
// up anew on every call.
struct LayerNameRecord {
    std::string path;
    Ogre::String name;
};

// One full-screen effect: the viewport its compositor sits on (null: off) and
// the compositor's name. The host owns the viewport; the slot only remembers
// the pointer between attaching and detaching.
struct EffectSlotRecord {
    Ogre::Viewport* viewport = nullptr;
    CString name;
};

// The engine-bound store of shader-mesh builders, which shadermesh/ makes and
// registers here. Destroying it drops every builder and the mesh it holds.
class MeshBuilderStore {
public:
    virtual ~MeshBuilderStore() = default;
    // Destroys the builder filed under exactly that name, if any.
    virtual void RemoveBuilder(const CString& meshName) = 0;
};

class ModuleState {
public:
    ModuleState() = default;
    // Unload: releases what is engine-bound (see ReleaseEngineBound).
    ~ModuleState();
    ModuleState(const ModuleState&) = delete;
    ModuleState& operator=(const ModuleState&) = delete;

    // --- kept until unload ---
    std::map<std::string, std::string> programNames;
    std::array<EffectSlotRecord, 4> effectSlots;
    std::map<Ogre::ResourceHandle, std::vector<Ogre::String>> waitingMaterialNames;
    PendingMeshRecord pendingMesh;
    std::unordered_map<Ogre::ResourceHandle, std::vector<WindowBinding>> windowBindings;
    std::unordered_map<const Ogre::Node*, std::size_t> childPositions;
    LayerNameRecord lastLayerName;

    // --- engine-bound ---
    std::unique_ptr<MeshBuilderStore> meshBuilders;
    DrawHooks drawHooks;

    // Takes the hooks off their scene managers and drops the builders with
    // their meshes. Safe to call any number of times. When the mesh manager
    // is already gone (an engine deleted without the release notification),
    // the builders are let go of without being destroyed: destroying them
    // would reach into the deleted engine.
    void ReleaseEngineBound();

    // Whether anything engine-bound is held at the moment.
    bool HoldsEngineBound() const;

    // The mesh of that name is being destroyed: its builder goes too.
    void ForgetMeshBuilder(const CString& meshName);
};

// The single state, made on the first call and destroyed at unload.
ModuleState& GetModuleState();
