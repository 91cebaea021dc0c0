// A material's copy that draws where the material draws (its vertex program,
// or the fixed pipeline's placement, and the states that decide which
// pixels it covers) with a fragment program of the host's own in place of
// its own: the pick's id pass writes numbers with it, the window's tint of
// the selection a colour. The fragment programs are GLSL texts headed as
// the vertex program's text is, made once in the engine's internal group.
#pragma once

#include <OgreGpuProgram.h>
#include <OgreHighLevelGpuProgram.h>

#include <string>

namespace Ogre {
class Pass;
} // namespace Ogre

namespace viewer {

// The varying through which tile shaders pass the batch id on.
extern const char* const kBatchVarying;

// What a fragment program written for `source` starts with: the vertex
// text's "#version" line and, for GLSL ES, its precision.
struct FragmentHeading {
    std::string text;
    std::string version; // the version's digits, to name the program by ("100", "")
    bool feature = false; // the vertex program passes the batch id on
};

// Copies into `pass` how `source` places and covers its pixels; the
// heading a fragment program for it takes.
FragmentHeading DrawLike(const Ogre::Pass& source, Ogre::Pass& pass, const std::string& namePrefix);

// The program of that name in the engine's internal group, made from
// `text` the first time.
Ogre::HighLevelGpuProgramPtr InternalProgram(const std::string& name, Ogre::GpuProgramType type,
                                             const std::string& text);

} // namespace viewer
