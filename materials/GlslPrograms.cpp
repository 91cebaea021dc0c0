// GenerateProgram_GLSL: a GLSL program whose uniforms are all engine
// supplied, made on every call (no cache) and attached to pass 0.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/EngineString.h"
#include "materials/DriverReading.h"
#include "materials/GlslSource.h"
#include "materials/MaterialLookup.h"
#include "materials/ProgramAttachment.h"
#include "materials/UniformBinding.h"
#include "materials/UniformScan.h"
#include "materials/WindowConstants.h"

#include <OgreHighLevelGpuProgramManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>

namespace {

// A refused text leaves no program under its name.
bool Refused(const Ogre::HighLevelGpuProgramPtr& program)
{
    Ogre::HighLevelGpuProgramManager::getSingleton().remove(program);
    return false;
}

} // namespace

bool CCreateGLTFObj::GenerateProgram_GLSL(const CString& materialName, const CString& source,
                                          const CString& programName, AcArray<GLTFUtils::UniformParam>& uniforms,
                                          bool isVertexProgram)
{
    Ogre::Pass* pass = FindMaterialPass(materialName);
    if (!pass)
        return false;
    const Ogre::GpuProgramType type = ProgramTypeOf(isVertexProgram);
    // A name OGRE already knows makes this throw: every call makes a program.
    Ogre::HighLevelGpuProgramPtr program = Ogre::HighLevelGpuProgramManager::getSingleton().createProgram(
        ToEngine(programName), Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, "glsl", type);
    PrepareGlslProgram(*program, ToEngine(source));
    // The defaults below are read from the text as given.
    if (!EngineReadsUniformsToTheEnd(program->getSource()))
        return Refused(program);

    const Ogre::ResourceHandle material = MaterialHandleOf(*pass);
    ForgetWindowConstantBindings(material, type);
    // Bound on the defaults, so that the pass starts from them below.
    BindSemanticUniforms(*program->getDefaultParameters(), uniforms, material, type);
    program->load();
    LogCodeTheDriverLeftUnread(*program);
    // The pass's are read from the loaded one.
    if (!EngineReadsUniformsToTheEnd(program->getSource()))
        return Refused(program);
    AttachProgram(*pass, program->getName(), isVertexProgram);
    // A program that did not compile is attached as the engine made it, and
    // must not pass for a good one.
    return CompiledAsWritten(*program);
}
