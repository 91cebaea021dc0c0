// Putting a generated program onto a material's pass, shared by the program
// operations.
#pragma once

#include <OgreGpuProgram.h>
#include <OgreGpuProgramParams.h>

namespace Ogre {
class Pass;
}

Ogre::GpuProgramType ProgramTypeOf(bool isVertexProgram);

// The handle of the material the pass belongs to: window-constant bindings
// are kept by material handle, which the engine never reuses.
Ogre::ResourceHandle MaterialHandleOf(const Ogre::Pass& pass);

// Sets the named program as the pass's vertex or fragment program and answers
// its parameters on the pass. Resetting the parameters starts them from the
// program's defaults.
Ogre::GpuProgramParametersSharedPtr AttachProgram(Ogre::Pass& pass, const Ogre::String& programName,
                                                  bool isVertexProgram);
