/*
 * Attaches a program by name to the vertex or fragment slot of a pass, and finds the handle of the
 * material that owns the pass.
 */
#include "materials/ProgramAttachment.h"

#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreTechnique.h>

Ogre::GpuProgramType ProgramTypeOf(bool isVertexProgram)
{
    return isVertexProgram ? Ogre::GPT_VERTEX_PROGRAM : Ogre::GPT_FRAGMENT_PROGRAM;
}

Ogre::ResourceHandle MaterialHandleOf(const Ogre::Pass& pass)
{
    return pass.getParent()->getParent()->getHandle();
}

Ogre::GpuProgramParametersSharedPtr AttachProgram(Ogre::Pass& pass, const Ogre::String& programName,
                                                  bool isVertexProgram)
{
    if (isVertexProgram) {
        // Resetting drops constants set on the slot earlier, so uniforms must be bound after
        // attaching, on the parameters answered here.
        pass.setVertexProgram(programName, true);
        return pass.getVertexProgramParameters();
    }
    pass.setFragmentProgram(programName, true);
    return pass.getFragmentProgramParameters();
}
