/*
 * Builds an effect's compositor in code instead of from a script. One technique gets a scene
 * texture, a target pass that fills it with what came before in the chain, and an output pass that
 * draws a quad through the effect's material. The three steps are tied together by the texture
 * name, and the finished compositor is loaded at the end.
 */
#include "postprocess/EffectCompositor.h"

#include "frame/EngineString.h"

#include <OgreCompositionPass.h>
#include <OgreCompositionTargetPass.h>
#include <OgreCompositionTechnique.h>
#include <OgreCompositor.h>
#include <OgreCompositorManager.h>

namespace {

// Definition, target pass and quad input must all use this name.
const char* const kSceneTexture = "rt0";

const Ogre::String& Group()
{
    return Ogre::ResourceGroupManager::INTERNAL_RESOURCE_GROUP_NAME;
}

void AddSceneTexture(Ogre::CompositionTechnique& technique)
{
    Ogre::CompositionTechnique::TextureDefinition* texture = technique.createTextureDefinition(kSceneTexture);
    // Zero: as large as the render target.
    texture->width = 0;
    texture->height = 0;
    // Three colour channels of 8 bits, without alpha.
    texture->formatList.push_back(Ogre::PF_R8G8B8);
}

void AddSceneTargetPass(Ogre::CompositionTechnique& technique)
{
    Ogre::CompositionTargetPass* target = technique.createTargetPass();
    target->setOutputName(kSceneTexture);
    // The previous compositor's output is taken as input, so effects stack in chain order; for the
    // first in the chain it is the scene itself.
    target->setInputMode(Ogre::CompositionTargetPass::IM_PREVIOUS);
}

void AddQuadOutputPass(Ogre::CompositionTechnique& technique, const Ogre::String& materialName, unsigned int identifier)
{
    // The output target pass belongs to the technique and is fetched, not created.
    Ogre::CompositionTargetPass* output = technique.getOutputTargetPass();
    output->setVisibilityMask(0xFFFFFFFFu);
    // Nothing is drawn beforehand, since the quad covers the whole target.
    output->setInputMode(Ogre::CompositionTargetPass::IM_NONE);
    Ogre::CompositionPass* quad = output->createPass(Ogre::CompositionPass::PT_RENDERQUAD);
    quad->setMaterialName(materialName);
    // Texture unit 0 of the material gets the scene texture; the last 0 picks its first surface.
    quad->setInput(0, kSceneTexture, 0);
    // Compositor listeners are handed this number and can tell the effect's quad by it.
    quad->setIdentifier(identifier);
}

} // namespace

bool CreateEffectCompositor(const CString& compositorName, const CString& materialName, unsigned int identifier)
{
    Ogre::CompositorManager& manager = Ogre::CompositorManager::getSingleton();
    const Ogre::String name = ToEngine(compositorName);
    // Effects switched on again come through here, and creating a second resource of the same name
    // would throw.
    if (manager.getByName(name, Group()))
        return true;
    Ogre::CompositorPtr compositor = manager.create(name, Group(), false, nullptr, nullptr);
    Ogre::CompositionTechnique* technique = compositor->createTechnique();
    technique->setSchemeName("");
    AddSceneTexture(*technique);
    AddSceneTargetPass(*technique);
    AddQuadOutputPass(*technique, ToEngine(materialName), identifier);
    manager.load(name, Group(), false, nullptr, nullptr, false);
    return true;
}
