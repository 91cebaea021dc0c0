// Fading a layer: the alpha goes to a named constant of each object's
// fragment program, and translucent objects move to the translucent queue.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/EngineString.h"
#include "materials/MaterialLookup.h"
#include "meshes/RenderQueues.h"
#include "scene/LayerLookup.h"
#include "scene/MovableKinds.h"
#include "scene/NodeWalk.h"

#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreSubEntity.h>

namespace {

// Pass 0 of technique 0 when it runs both programs: only programmable
// passes can read the constant.
Ogre::Pass* ProgrammablePass(const Ogre::MaterialPtr& material)
{
    Ogre::Pass* pass = material ? FirstPass(*material) : nullptr;
    if (!pass || !pass->hasFragmentProgram() || !pass->hasVertexProgram())
        return nullptr;
    return pass;
}

void ApplyAlphaToRenderable(Ogre::Renderable& renderable, const Ogre::String& constantName, float alpha)
{
    Ogre::Pass* pass = ProgrammablePass(renderable.getMaterial());
    if (!pass)
        return;
    const Ogre::GpuProgramParametersSharedPtr& parameters = pass->getFragmentProgramParameters();
    if (parameters && parameters->_findNamedConstantDefinition(constantName, false))
        parameters->setNamedConstant(constantName, alpha);
}

void ApplyAlphaToObject(Ogre::MovableObject& object, const Ogre::String& constantName, double alpha)
{
    const float value = static_cast<float>(alpha);
    if (IsEntity(object)) {
        auto& entity = static_cast<Ogre::Entity&>(object);
        for (size_t index = 0; index < entity.getNumSubEntities(); ++index)
            if (Ogre::SubEntity* subEntity = entity.getSubEntity(index))
                ApplyAlphaToRenderable(*subEntity, constantName, value);
    } else if (IsManualObject(object)) {
        for (Ogre::ManualObject::ManualObjectSection* section : static_cast<Ogre::ManualObject&>(object).getSections())
            if (section)
                ApplyAlphaToRenderable(*section, constantName, value);
    } else {
        return;
    }
    // Raising the alpha again never returns an object to the main queue.
    QueueByAlpha(object, alpha);
}

// Every entity and manual object of the node and the nodes below it.
void ApplyLayerAlpha(Ogre::SceneNode* node, const Ogre::String& constantName, double alpha)
{
    ForEachSceneNode(node, [&](Ogre::SceneNode* each) {
        for (Ogre::MovableObject* object : each->getAttachedObjects())
            if (object)
                ApplyAlphaToObject(*object, constantName, alpha);
    });
}

} // namespace

bool CCreateGLTFObj::SetLayerObjAlpha(const CString& layerPath, const CString& constantName, double alpha)
{
    Ogre::SceneNode* layer = FindExistingLayer(layerPath);
    if (!layer)
        return false;
    ApplyLayerAlpha(layer, ToEngine(constantName), alpha);
    return true;
}
