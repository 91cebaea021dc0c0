// The library's draw hooks: one per scene manager, run by the engine just
// before each object is drawn. A hook does two things, both looked up by a
// key set up when the entity or the material is made, never by name:
//  - instance counts: the stock engine has no per-entity instance count, so
//    the hook sets the render system's count for each sub-entity drawn, from
//    a table by renderable filled when the entity gets its count
//    (meshes/InstanceCount.h), and puts it back to one after every queue;
//  - window constants 130 and 131: the engine does not know them, so the
//    hook hands each pass to the writer that materials/WindowConstants.h
//    registers, which finds the bindings by the material's handle.
#pragma once

#include <OgreGpuProgram.h>

#include <cstddef>
#include <memory>
#include <vector>

// The two window constants ("NDCWINDOW" 130 and "WINDOWPROJ" 131).
enum class WindowConstant { NdcToWindow, WindowProjection };

// One uniform of a material's program fed with a window constant.
struct WindowBinding {
    Ogre::GpuProgramType type;
    Ogre::String uniform;
    WindowConstant constant;

    // The last value written, so that the objects sharing the pass take it
    // once a frame: the value depends on the viewport's rectangle alone, and
    // looking the uniform up by name for each of them cost more than the rest
    // of the hook. The parameters are compared, never used. Forgotten with
    // the engine (a new one may put its parameters at the same address).
    mutable unsigned long writtenFrame = kNotWritten;
    mutable const void* writtenParameters = nullptr;
    mutable float writtenRect[4] = {};

    static constexpr unsigned long kNotWritten = ~0ul;
};

// Writes the window constants bound to the pass's material, if any.
using PassConstantWriter = void (*)(const Ogre::Pass& pass);

// How many instances each draw of one renderable renders.
struct RenderableDraws {
    const Ogre::Renderable* renderable;
    std::size_t instances;
};

class DrawHooks {
public:
    DrawHooks();
    ~DrawHooks();
    DrawHooks(const DrawHooks&) = delete;
    DrawHooks& operator=(const DrawHooks&) = delete;

    // Makes sure the scene manager has its hook; a second call is harmless
    // and a null scene manager is ignored. A hook leaves by itself when its
    // scene manager is destroyed.
    void Ensure(Ogre::SceneManager* sceneManager);
    // The same for every scene manager of the engine's root.
    void EnsureOnEverySceneManager();
    bool Has(const Ogre::SceneManager* sceneManager) const;

    // Records the entity's count and the instances of each of its draws on
    // the hook of its scene manager (brought there if missing), replacing an
    // earlier record. A count below 2 clears the record. The record goes when
    // the entity is destroyed.
    void SetEntityDraws(Ogre::Entity& entity, int count, const std::vector<RenderableDraws>& draws);
    // The recorded count, or 1.
    int EntityCount(const Ogre::Entity& entity) const;

    // Every hook calls it for each pass drawn, from now on.
    void SetPassConstantWriter(PassConstantWriter writer);

    // Takes every hook off its scene manager, with the records it holds.
    void Release();
    bool Empty() const { return m_hooks.empty(); }

    class Hook;

private:
    Hook* Find(const Ogre::SceneManager* sceneManager) const;
    void Forget(Hook* hook);

    std::vector<std::unique_ptr<Hook>> m_hooks;
    PassConstantWriter m_writer = nullptr;
};
