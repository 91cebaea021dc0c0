#include "materials/WindowConstants.h"

#include "frame/SingletonRenderSystem.h"
#include "materials/ConstantWrites.h"
#include "materials/ProgramAttachment.h"

#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreRenderObjectListener.h>
#include <OgreRenderSystem.h>
#include <OgreRenderTarget.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>
#include <OgreViewport.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr int kNdcToWindowNumber = 130;
constexpr int kWindowProjectionNumber = 131;

struct Binding {
    Ogre::GpuProgramType type;
    Ogre::String uniform;
    WindowConstant constant;
};

// Writes the bound window constants of a pass just before the pass draws an
// object. It rides on every scene manager that existed when a constant was
// bound and lets go of a scene manager when that is destroyed, so it never
// touches an engine object that is gone.
class WindowConstantWriter final : public Ogre::RenderObjectListener, public Ogre::SceneManager::Listener {
public:
    ~WindowConstantWriter() override
    {
        // Only scene managers still alive are listed; a host that unloads the
        // library before its engine must not keep calling into it.
        for (Ogre::SceneManager* scene : m_scenes) {
            scene->removeRenderObjectListener(this);
            scene->removeListener(this);
        }
    }

    std::map<Ogre::String, std::vector<Binding>>& Bindings() { return m_bindings; }

    void AttachToSceneManagers()
    {
        Ogre::Root* root = Ogre::Root::getSingletonPtr();
        if (!root)
            return;
        for (const auto& entry : root->getSceneManagers()) {
            Ogre::SceneManager* scene = entry.second;
            if (m_scenes.insert(scene).second) {
                scene->addRenderObjectListener(this);
                scene->addListener(this);
            }
        }
    }

    void notifyRenderSingleObject(Ogre::Renderable*, const Ogre::Pass* pass, const Ogre::AutoParamDataSource*,
                                  const Ogre::LightList*, bool) override
    {
        if (m_bindings.empty() || !IsFirstPassOfFirstTechnique(*pass))
            return;
        const auto found = m_bindings.find(MaterialNameOf(*pass));
        if (found == m_bindings.end())
            return;
        Ogre::RenderSystem* renderSystem = SingletonRenderSystem();
        const Ogre::Viewport* viewport = renderSystem ? renderSystem->_getViewport() : nullptr;
        if (!viewport)
            return;
        const WindowRect rect = ViewportWindowRect(*viewport);
        for (const Binding& binding : found->second)
            Write(*pass, binding, rect);
    }

    void sceneManagerDestroyed(Ogre::SceneManager* source) override { m_scenes.erase(source); }

    bool RidesOn(const Ogre::SceneManager* scene) const
    {
        return m_scenes.count(const_cast<Ogre::SceneManager*>(scene)) != 0;
    }

private:
    // Bindings belong to the pass the operations attach programs to.
    static bool IsFirstPassOfFirstTechnique(const Ogre::Pass& pass)
    {
        const Ogre::Technique* technique = pass.getParent();
        return pass.getIndex() == 0 && technique->getParent()->getTechnique(0) == technique;
    }

    static void Write(const Ogre::Pass& pass, const Binding& binding, const WindowRect& rect)
    {
        if (!pass.hasGpuProgram(binding.type))
            return;
        const Ogre::GpuProgramParametersSharedPtr& params = pass.getGpuProgramParameters(binding.type);
        if (params->_findNamedConstantDefinition(binding.uniform, false))
            WriteMatrix(*params, binding.uniform, WindowConstantMatrix(binding.constant, rect));
    }

    std::map<Ogre::String, std::vector<Binding>> m_bindings;
    std::set<Ogre::SceneManager*> m_scenes;
};

WindowConstantWriter& Writer()
{
    static WindowConstantWriter writer;
    return writer;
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
    const float halfW = r.width * 0.5f;
    const float halfH = r.height * 0.5f;
    return Ogre::Matrix4(halfW, 0, 0, r.left + halfW,
                         0, halfH, 0, r.bottom + halfH,
                         0, 0, 0.5f, 0.5f,
                         0, 0, 0, 1);
}

Ogre::Matrix4 WindowProjectionMatrix(const WindowRect& r)
{
    return Ogre::Matrix4(2.0f / r.width, 0, 0, -(2.0f * r.left + r.width) / r.width,
                         0, 2.0f / r.height, 0, -(2.0f * r.bottom + r.height) / r.height,
                         0, 0, 2.0f, -1.0f,
                         0, 0, 0, 1);
}

Ogre::Matrix4 WindowConstantMatrix(WindowConstant constant, const WindowRect& rect)
{
    return constant == WindowConstant::NdcToWindow ? NdcToWindowMatrix(rect) : WindowProjectionMatrix(rect);
}

void BindWindowConstant(const Ogre::String& materialName, Ogre::GpuProgramType type, const Ogre::String& uniform,
                        WindowConstant constant)
{
    WindowConstantWriter& writer = Writer();
    writer.AttachToSceneManagers();
    writer.Bindings()[materialName].push_back(Binding{type, uniform, constant});
}

void ForgetWindowConstantBindings(const Ogre::String& materialName, Ogre::GpuProgramType type)
{
    auto& bindings = Writer().Bindings();
    const auto found = bindings.find(materialName);
    if (found == bindings.end())
        return;
    auto& list = found->second;
    list.erase(std::remove_if(list.begin(), list.end(), [type](const Binding& b) { return b.type == type; }),
               list.end());
    if (list.empty())
        bindings.erase(found);
}

void ForgetWindowConstantBindings(const Ogre::String& materialName)
{
    Writer().Bindings().erase(materialName);
}

bool WritesWindowConstantsOn(const Ogre::SceneManager* sceneManager)
{
    return Writer().RidesOn(sceneManager);
}
