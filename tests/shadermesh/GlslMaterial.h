// Technique-style materials for the on-screen tests: GLSL programs that read
// the host's attribute names ("VXvertex", "VXuv1", ...) mapped onto the
// engine's, unlit, both faces drawn.
#pragma once

#include <OgreGpuProgramManager.h>
#include <OgreHighLevelGpuProgram.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <string>

namespace glslmaterial {

// Every host attribute name on the engine's.
inline const char* const kAttributeNames =
    "VXvertex=vertex,VXnormal=normal,VXuv0=uv0,VXuv1=uv1,VXuv2=uv2,VXuv3=uv3,VXuv4=uv4,VXuv5=uv5,VXuv6=uv6,VXuv7=uv7";

inline Ogre::HighLevelGpuProgramPtr MakeProgram(const std::string& name, Ogre::GpuProgramType type,
                                                const std::string& source)
{
    Ogre::HighLevelGpuProgramPtr program = Ogre::HighLevelGpuProgramManager::getSingleton().createProgram(
        name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, "glsl", type);
    program->setSource(source);
    program->setParameter("preprocessor_defines", kAttributeNames);
    program->load();
    return program;
}

// A material whose vertex program gets "worldViewProj" and whose fragment
// program samples `textureName` (when given) through the sampler "tex".
inline void MakeMaterial(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource,
                         const std::string& textureName = std::string())
{
    MakeProgram(name + "/vp", Ogre::GPT_VERTEX_PROGRAM, vertexSource);
    MakeProgram(name + "/fp", Ogre::GPT_FRAGMENT_PROGRAM, fragmentSource);
    Ogre::MaterialPtr material =
        Ogre::MaterialManager::getSingleton().create(name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    pass->setCullingMode(Ogre::CULL_NONE);
    pass->setVertexProgram(name + "/vp");
    pass->setFragmentProgram(name + "/fp");
    pass->getVertexProgramParameters()->setNamedAutoConstant("worldViewProj",
                                                             Ogre::GpuProgramParameters::ACT_WORLDVIEWPROJ_MATRIX);
    if (!textureName.empty()) {
        Ogre::TextureUnitState* unit = pass->createTextureUnitState(textureName);
        unit->setTextureFiltering(Ogre::TFO_NONE);
        unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
        pass->getFragmentProgramParameters()->setNamedConstant("tex", 0);
    }
    material->load();
}

} // namespace glslmaterial
