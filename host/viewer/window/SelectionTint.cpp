/*
 * Draws a translucent highlight over a selected object without touching its own materials. Show
 * makes one highlight material for each usable part of the object and keeps it beside a raw
 * pointer to that part. The scene then calls renderQueueEnded as it draws, which injects those
 * parts again once the object's queue is done. Forget drops the list and the materials, and has to
 * run before the object is destroyed, since the next frame would otherwise draw through dead
 * pointers.
 */
#include "SelectionTint.h"

#include "stages/ReplacedFragments.h"

#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>

namespace viewer {

namespace {

const char* const kPrefix = "VexaTint/";
// Orange, over half of what is drawn: a colour CAD hosts highlight with.
const Ogre::ColourValue kTint(1.0f, 0.55f, 0.0f, 0.55f);

std::string TintFragmentText(const FragmentHeading& heading)
{
    std::string text = heading.text + "uniform vec4 vx_tint;\nuniform float vx_feature;\n";
    if (heading.feature)
        text += std::string("varying float ") + kBatchVarying + ";\n";
    text += "void main()\n{\n";
    // Batch ids arrive as interpolated floats, so they are matched within half a unit: feature 7
    // keeps 6.5 to 7.5 and discards the rest. A negative feature discards nothing and tints the
    // whole object.
    if (heading.feature)
        text += std::string("    if (vx_feature >= 0.0 && abs(") + kBatchVarying + " - vx_feature) > 0.5)\n        discard;\n";
    return text + "    gl_FragColor = vx_tint;\n}\n";
}

// The highlight drawn over what `base` drew, where it drew it.
void MakeTintPass(const Ogre::Pass& base, Ogre::Pass& pass, long feature)
{
    const FragmentHeading heading = DrawLike(base, pass, kPrefix);
    pass.setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    pass.setDepthWriteEnabled(false);
    // The tint lands at the very depth the base pass wrote, so a strict less-than test would
    // reject it.
    pass.setDepthFunction(Ogre::CMPF_LESS_EQUAL);
    const std::string name = kPrefix + std::string(heading.feature ? "feature" : "object") + heading.version + ".frag";
    pass.setFragmentProgram(InternalProgram(name, Ogre::GPT_FRAGMENT_PROGRAM, TintFragmentText(heading))->getName());
    Ogre::GpuProgramParametersSharedPtr parameters = pass.getFragmentProgramParameters();
    parameters->setNamedConstant("vx_tint", kTint);
    parameters->setNamedConstant("vx_feature", float(feature));
}

bool Usable(const Ogre::MaterialPtr& m)
{
    return m && m->getNumTechniques() > 0 && m->getTechnique(0)->getNumPasses() > 0;
}

} // namespace

SelectionTint::SelectionTint(Ogre::SceneManager* scene, Ogre::Viewport* viewport) : m_scene(scene), m_viewport(viewport)
{
    m_scene->addRenderQueueListener(this);
}

SelectionTint::~SelectionTint()
{
    Forget();
    m_scene->removeRenderQueueListener(this);
}

Ogre::MaterialPtr SelectionTint::Highlight(const Ogre::MaterialPtr& original, long feature)
{
    // The part's index keeps names apart when parts share a material: two parts using "steel" give
    // VexaTint/0/steel and VexaTint/1/steel. The material manager refuses a duplicate name.
    Ogre::MaterialPtr highlight = Ogre::MaterialManager::getSingleton().create(
        kPrefix + std::to_string(m_parts.size()) + "/" + original->getName(), Ogre::RGN_INTERNAL);
    MakeTintPass(*original->getTechnique(0)->getPass(0), *highlight->getTechnique(0)->getPass(0), feature);
    highlight->load();
    return highlight;
}

void SelectionTint::Show(Ogre::MovableObject* object, long feature)
{
    // Removing the old highlights first frees their names, as the numbering starts from 0 again.
    // With a null object this is all that happens.
    Forget();
    if (!object)
        return;
    m_queue = object->getRenderQueueGroup();
    if (auto* entity = dynamic_cast<Ogre::Entity*>(object)) {
        for (size_t i = 0; i < entity->getNumSubEntities(); ++i) {
            Ogre::SubEntity* sub = entity->getSubEntity(i);
            if (Usable(sub->getMaterial()))
                m_parts.push_back({sub, Highlight(sub->getMaterial(), feature)});
        }
    } else if (auto* manual = dynamic_cast<Ogre::ManualObject*>(object)) {
        for (Ogre::ManualObject::ManualObjectSection* section : manual->getSections())
            if (Usable(section->getMaterial()))
                m_parts.push_back({section, Highlight(section->getMaterial(), feature)});
    }
}

void SelectionTint::Forget()
{
    for (const Part& part : m_parts)
        Ogre::MaterialManager::getSingleton().remove(part.highlight);
    m_parts.clear();
}

void SelectionTint::renderQueueEnded(Ogre::uint8 queue, const Ogre::String&, bool&)
{
    if (queue != m_queue || m_parts.empty() || m_scene->getCurrentViewport() != m_viewport)
        return;
    // The last argument keeps OGRE from swapping the pass for a shadow one.
    for (const Part& part : m_parts)
        m_scene->_injectRenderWithPass(part.highlight->getTechnique(0)->getPass(0), part.renderable, false);
}

} // namespace viewer
