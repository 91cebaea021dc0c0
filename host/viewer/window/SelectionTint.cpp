#include "SelectionTint.h"

#include "stages/ReplacedFragments.h"

#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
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
    if (heading.feature)
        text += std::string("    if (vx_feature >= 0.0 && abs(") + kBatchVarying + " - vx_feature) > 0.5)\n        discard;\n";
    return text + "    gl_FragColor = vx_tint;\n}\n";
}

// The highlight drawn over what the first pass drew, where it drew it.
void AddTintPass(Ogre::Technique& technique, long feature)
{
    const Ogre::Pass& base = *technique.getPass(0);
    Ogre::Pass& pass = *technique.createPass();
    const FragmentHeading heading = DrawLike(base, pass, kPrefix);
    pass.setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    pass.setDepthWriteEnabled(false);
    pass.setDepthFunction(Ogre::CMPF_LESS_EQUAL);
    const std::string name = kPrefix + std::string(heading.feature ? "feature" : "object") + heading.version + ".frag";
    pass.setFragmentProgram(InternalProgram(name, Ogre::GPT_FRAGMENT_PROGRAM, TintFragmentText(heading))->getName());
    Ogre::GpuProgramParametersSharedPtr parameters = pass.getFragmentProgramParameters();
    parameters->setNamedConstant("vx_tint", kTint);
    parameters->setNamedConstant("vx_feature", float(feature));
}

} // namespace

SelectionTint::~SelectionTint()
{
    Restore();
}

Ogre::MaterialPtr SelectionTint::Tinted(const Ogre::MaterialPtr& original, long feature)
{
    Ogre::MaterialPtr copy = original->clone(kPrefix + std::to_string(m_made.size()) + "/" + original->getName());
    m_made.push_back(copy);
    Ogre::Technique& technique = *copy->getTechnique(0);
    const Ogre::Pass& source = *original->getTechnique(0)->getPass(0);
    Ogre::Pass& first = *technique.getPass(0);
    // What the host sets on the material from now on reaches the copy too.
    if (source.hasVertexProgram())
        first.setVertexProgramParameters(source.getVertexProgramParameters());
    if (source.hasFragmentProgram())
        first.setFragmentProgramParameters(source.getFragmentProgramParameters());
    AddTintPass(technique, feature);
    copy->load();
    return copy;
}

void SelectionTint::Show(Ogre::MovableObject* object, long feature)
{
    Restore();
    if (!object)
        return;
    const auto usable = [](const Ogre::MaterialPtr& m) {
        return m && m->getNumTechniques() > 0 && m->getTechnique(0)->getNumPasses() > 0;
    };
    if (auto* entity = dynamic_cast<Ogre::Entity*>(object)) {
        for (size_t i = 0; i < entity->getNumSubEntities(); ++i) {
            Ogre::SubEntity* sub = entity->getSubEntity(i);
            const Ogre::MaterialPtr original = sub->getMaterial();
            if (!usable(original))
                continue;
            m_swapped.push_back({sub, nullptr, original});
            sub->setMaterial(Tinted(original, feature));
        }
    } else if (auto* manual = dynamic_cast<Ogre::ManualObject*>(object)) {
        for (Ogre::ManualObject::ManualObjectSection* section : manual->getSections()) {
            const Ogre::MaterialPtr original = section->getMaterial();
            if (!usable(original))
                continue;
            m_swapped.push_back({nullptr, section, original});
            section->setMaterial(Tinted(original, feature));
        }
    }
}

void SelectionTint::Restore()
{
    for (const Swapped& s : m_swapped) {
        if (s.subEntity)
            s.subEntity->setMaterial(s.original);
        else
            s.section->setMaterial(s.original);
    }
    m_swapped.clear();
    RemoveCopies();
}

void SelectionTint::Forget()
{
    m_swapped.clear();
    RemoveCopies();
}

void SelectionTint::RemoveCopies()
{
    for (const Ogre::MaterialPtr& made : m_made)
        Ogre::MaterialManager::getSingleton().remove(made);
    m_made.clear();
}

} // namespace viewer
