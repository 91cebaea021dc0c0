/*
 * Supplies two matrices that depend on the current viewport's place in its window, which are
 * written just before a pass is drawn. BindWindowConstant records which uniform of which material
 * wants one and installs WriteWindowConstants in the draw hooks. On each draw that function finds
 * the material's bindings by handle, measures the viewport and writes the matrices into the pass's
 * parameters. Bindings live in the module state and remember their last write, so repeated draws
 * in a frame skip the work. They must be forgotten when a program is replaced or its material
 * removed.
 */
#include "materials/WindowConstants.h"

#include "frame/ModuleState.h"
#include "frame/SingletonRenderSystem.h"
#include "materials/ConstantWrites.h"
#include "materials/ProgramAttachment.h"

#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreRenderSystem.h>
#include <OgreRenderTarget.h>
#include <OgreRoot.h>
#include <OgreTechnique.h>
#include <OgreViewport.h>

#include <algorithm>

namespace {

// These are the OGRE 1.8 constant numbers that WindowConstantFor accepts.
constexpr int kNdcToWindowNumber = 130;
constexpr int kWindowProjectionNumber = 131;

// Bindings belong to the pass the operations attach programs to.
bool IsFirstPassOfFirstTechnique(const Ogre::Pass& pass)
{
    const Ogre::Technique* technique = pass.getParent();
    return pass.getIndex() == 0 && technique->getParent()->getTechnique(0) == technique;
}

// True when this frame already wrote the same value into these parameters;
// otherwise the write about to be made is remembered.
bool AlreadyWritten(const WindowBinding& binding, const void* params, unsigned long frame, const WindowRect& rect)
{
    // All three must match to skip a write. A second viewport in the same frame changes the
    // rectangle, and a reset program may bring a new parameters object; both need a fresh write.
    // The parameters' address is only compared, never followed.
    const float now[4] = {rect.left, rect.bottom, rect.width, rect.height};
    if (binding.writtenFrame == frame && binding.writtenParameters == params &&
        std::equal(now, now + 4, binding.writtenRect))
        return true;
    binding.writtenFrame = frame;
    binding.writtenParameters = params;
    std::copy(now, now + 4, binding.writtenRect);
    return false;
}

void Write(const Ogre::Pass& pass, const WindowBinding& binding, const WindowRect& rect, unsigned long frame)
{
    // The pass may have lost its program of this type since the binding was made, and asking for
    // its parameters would then throw.
    if (!pass.hasGpuProgram(binding.type))
        return;
    const Ogre::GpuProgramParametersSharedPtr& params = pass.getGpuProgramParameters(binding.type);
    if (AlreadyWritten(binding, params.get(), frame, rect))
        return;
    // The uniform is looked up again because the program on the pass can differ from the one
    // present at binding time.
    if (params->_findNamedConstantDefinition(binding.uniform, false))
        WriteMatrix(*params, binding.uniform, WindowConstantMatrix(binding.constant, rect));
}

unsigned long CurrentFrame()
{
    const Ogre::Root* root = Ogre::Root::getSingletonPtr();
    return root ? root->getNextFrameNumber() : WindowBinding::kNotWritten;
}

// Run by the draw hooks for every pass drawn: one lookup by material handle.
void WriteWindowConstants(const Ogre::Pass& pass)
{
    const auto& bindings = GetModuleState().windowBindings;
    // This runs for every drawn pass, so the cheapest tests come first and a scene without
    // bindings costs almost nothing.
    if (bindings.empty() || !IsFirstPassOfFirstTechnique(pass))
        return;
    const auto found = bindings.find(MaterialHandleOf(pass));
    if (found == bindings.end())
        return;
    Ogre::RenderSystem* renderSystem = SingletonRenderSystem();
    const Ogre::Viewport* viewport = renderSystem ? renderSystem->_getViewport() : nullptr;
    if (!viewport)
        return;
    const WindowRect rect = ViewportWindowRect(*viewport);
    // Rectangle and frame are taken once, so all bindings of the pass see the same values.
    const unsigned long frame = CurrentFrame();
    for (const WindowBinding& binding : found->second)
        Write(pass, binding, rect, frame);
}

} // namespace

std::optional<WindowConstant> WindowConstantFor(int ogre18Number)
{
    switch (ogre18Number) {
    case kNdcToWindowNumber: return WindowConstant::NdcToWindow;
    case kWindowProjectionNumber: return WindowConstant::WindowProjection;
    default: return std::nullopt;
    }
}

WindowRect ViewportWindowRect(const Ogre::Viewport& viewport)
{
    WindowRect rect;
    rect.left = static_cast<float>(viewport.getActualLeft());
    rect.width = static_cast<float>(viewport.getActualWidth());
    rect.height = static_cast<float>(viewport.getActualHeight());
    // OGRE measures top from the upper edge. In a window 600 high, a viewport with top 100 and
    // height 200 gets bottom 600 - 100 - 200 = 300.
    const Ogre::RenderTarget* target = viewport.getTarget();
    const float top = static_cast<float>(viewport.getActualTop());
    // The GL render system counts rows from the bottom, except on targets it
    // draws upside down (render textures), where the viewport keeps its top.
    rect.bottom = target && !target->requiresTextureFlipping()
                      ? static_cast<float>(target->getHeight()) - top - rect.height
                      : top;
    return rect;
}

Ogre::Matrix4 NdcToWindowMatrix(const WindowRect& r)
{
    // Maps -1..1 onto the rectangle and depth -1..1 onto 0..1. With left 100 and width 800, halfW
    // is 400 and the offset 500, so x = -1 lands on 100 and x = 1 on 900.
    const float halfW = r.width * 0.5f;
    const float halfH = r.height * 0.5f;
    return Ogre::Matrix4(halfW, 0, 0, r.left + halfW,
                         0, halfH, 0, r.bottom + halfH,
                         0, 0, 0.5f, 0.5f,
                         0, 0, 0, 1);
}

Ogre::Matrix4 WindowProjectionMatrix(const WindowRect& r)
{
    // The inverse of NdcToWindowMatrix. With left 100 and width 800 the scale is 0.0025 and the
    // offset -1.25, so 100 gives -1 and 900 gives 1. Width and height must not be zero, as both
    // are divisors.
    return Ogre::Matrix4(2.0f / r.width, 0, 0, -(2.0f * r.left + r.width) / r.width,
                         0, 2.0f / r.height, 0, -(2.0f * r.bottom + r.height) / r.height,
                         0, 0, 2.0f, -1.0f,
                         0, 0, 0, 1);
}

Ogre::Matrix4 WindowConstantMatrix(WindowConstant constant, const WindowRect& rect)
{
    return constant == WindowConstant::NdcToWindow ? NdcToWindowMatrix(rect) : WindowProjectionMatrix(rect);
}

void BindWindowConstant(Ogre::ResourceHandle material, Ogre::GpuProgramType type, const Ogre::String& uniform,
                        WindowConstant constant)
{
    ModuleState& state = GetModuleState();
    state.drawHooks.SetPassConstantWriter(WriteWindowConstants);
    state.drawHooks.EnsureOnEverySceneManager();
    // Entries are appended without a check for duplicates, so old bindings of the same program
    // type have to be forgotten before binding again, as GenerateProgram does.
    state.windowBindings[material].push_back(WindowBinding{type, uniform, constant});
}

void ForgetWindowConstantBindings(Ogre::ResourceHandle material, Ogre::GpuProgramType type)
{
    auto& bindings = GetModuleState().windowBindings;
    const auto found = bindings.find(material);
    if (found == bindings.end())
        return;
    auto& list = found->second;
    list.erase(std::remove_if(list.begin(), list.end(), [type](const WindowBinding& b) { return b.type == type; }),
               list.end());
    // Dropping an empty list lets the map become empty again, which restores the early exit in
    // WriteWindowConstants.
    if (list.empty())
        bindings.erase(found);
}

void ForgetWindowConstantBindings(Ogre::ResourceHandle material)
{
    // Erasing a handle that has no bindings does nothing, so callers need not check first.
    GetModuleState().windowBindings.erase(material);
}

bool WritesWindowConstantsOn(const Ogre::SceneManager* sceneManager)
{
    return GetModuleState().drawHooks.Has(sceneManager);
}
