// GenerateProgram: a vertex or fragment program from source text, made once
// per program name, attached to pass 0 of a material, its uniforms bound.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/EngineString.h"
#include "materials/DriverReading.h"
#include "materials/GlslSource.h"
#include "materials/MaterialLookup.h"
#include "materials/ProgramAttachment.h"
#include "materials/ProgramCache.h"
#include "materials/UniformBinding.h"
#include "materials/UniformScan.h"
#include "materials/WindowConstants.h"

#include <OgreHighLevelGpuProgramManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>

namespace {

// HLSL programs name their entry points VS and PS and target shader model 3.
void SetHlslEntryAndTarget(Ogre::HighLevelGpuProgram& program, bool isVertexProgram)
{
    program.setParameter("entry_point", isVertexProgram ? "VS" : "PS");
    program.setParameter("target", isVertexProgram ? "vs_3_0" : "ps_3_0");
}

// Makes and loads the program; answers the name OGRE registered it under.
std::string MakeProgram(const Ogre::String& programName, const Ogre::String& source, bool isVertexProgram,
                        bool isGLSL)
{
    Ogre::HighLevelGpuProgramPtr program = Ogre::HighLevelGpuProgramManager::getSingleton().createProgram(
        programName, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, isGLSL ? "glsl" : "hlsl",
        ProgramTypeOf(isVertexProgram));
    if (isGLSL) {
        PrepareGlslProgram(*program, source);
    } else {
        program->setSource(source);
        SetHlslEntryAndTarget(*program, isVertexProgram);
    }
    program->load();
    LogCodeTheDriverLeftUnread(*program);
    return program->getName();
}

Ogre::HighLevelGpuProgramPtr ProgramNamed(const std::string& engineName)
{
    return Ogre::HighLevelGpuProgramManager::getSingleton().getByName(
        engineName, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
}

bool CompiledCleanly(const std::string& engineName)
{
    Ogre::HighLevelGpuProgramPtr program = ProgramNamed(engineName);
    return program && CompiledAsWritten(*program);
}

// The text the engine reads uniforms from is the program's own once loaded
// (its preprocessor's output), else the one given.
bool UniformsReadable(const std::string& engineName, const Ogre::String& given)
{
    Ogre::HighLevelGpuProgramPtr program = ProgramNamed(engineName);
    return EngineReadsUniformsToTheEnd(given) && (!program || EngineReadsUniformsToTheEnd(program->getSource()));
}

} // namespace

bool CCreateGLTFObj::GenerateProgram(const CString& materialName, const CString& source, const CString& programName,
                                     AcArray<GLTFUtils::UniformsData>& uniforms, bool isVertexProgram, bool isGLSL)
{
    Ogre::Pass* pass = FindMaterialPass(materialName);
    if (!pass)
        return false;

    const Ogre::String name = ToEngine(programName);
    std::optional<std::string> engineName = CachedProgramName(name);
    if (!engineName) {
        engineName = MakeProgram(name, ToEngine(source), isVertexProgram, isGLSL);
        CacheProgramName(name, *engineName);
    }

    if (isGLSL && !UniformsReadable(*engineName, ToEngine(source)))
        return false;
    const Ogre::ResourceHandle material = MaterialHandleOf(*pass);
    const Ogre::GpuProgramType type = ProgramTypeOf(isVertexProgram);
    ForgetWindowConstantBindings(material, type);
    Ogre::GpuProgramParametersSharedPtr params = AttachProgram(*pass, *engineName, isVertexProgram);
    // A uniform the program lacks, or that its compiler removed, is skipped.
    params->setIgnoreMissingParams(true);
    BindUniforms(*params, uniforms, material, type);
    // A program that did not compile must not pass for a good one.
    return CompiledCleanly(*engineName);
}
