/*
 * Sets up a pass that covers the same pixels as another but is ready for a different fragment
 * program. DrawLike copies the culling, polygon and point states and the vertex program, then
 * returns the heading a matching fragment text must start with. InternalProgram makes a program
 * once and hands it out by name afterwards.
 */
#include "ReplacedFragments.h"

#include <OgreHighLevelGpuProgramManager.h>
#include <OgrePass.h>

namespace viewer {

// Searched for in vertex texts and written into fragment texts, so it must match the shaders'
// spelling exactly.
const char* const kBatchVarying = "v_vxBatchId";

namespace {

const char* const kPlainVertexText = "#version 120\nvoid main()\n{\n    gl_Position = ftransform();\n}\n";

// The first "#version" line of a text, with its newline; empty without one.
std::string VersionLine(const std::string& text)
{
    const size_t at = text.find("#version");
    if (at == std::string::npos)
        return "";
    const size_t end = text.find('\n', at);
    return text.substr(at, end == std::string::npos ? std::string::npos : end - at) + "\n";
}

// From "#version 300 es" come that line plus the precision line as text, and "300" as version. A
// text without a version line leaves both empty.
FragmentHeading HeadingFor(const std::string& vertexText)
{
    FragmentHeading heading;
    const std::string version = VersionLine(vertexText);
    // The engine's own preprocessor runs first and knows no GL_ES: a GLSL ES
    // text says its precision outright.
    const bool es = version.find(" 100") != std::string::npos || version.find(" es") != std::string::npos;
    heading.text = version + (es ? "precision highp float;\n" : "");
    for (char c : version)
        if (c >= '0' && c <= '9')
            heading.version += c;
    heading.feature = vertexText.find(kBatchVarying) != std::string::npos;
    return heading;
}

} // namespace

Ogre::HighLevelGpuProgramPtr InternalProgram(const std::string& name, Ogre::GpuProgramType type,
                                             const std::string& text)
{
    Ogre::HighLevelGpuProgramManager& manager = Ogre::HighLevelGpuProgramManager::getSingleton();
    // A program found by name is returned as it is and `text` is ignored, so different texts need
    // different names.
    Ogre::HighLevelGpuProgramPtr program = manager.getByName(name, Ogre::RGN_INTERNAL);
    if (program)
        return program;
    program = manager.createProgram(name, Ogre::RGN_INTERNAL, "glsl", type);
    program->setSource(text);
    program->load();
    return program;
}

FragmentHeading DrawLike(const Ogre::Pass& source, Ogre::Pass& pass, const std::string& namePrefix)
{
    pass.setLightingEnabled(false);
    pass.setCullingMode(source.getCullingMode());
    pass.setManualCullingMode(source.getManualCullingMode());
    pass.setPolygonMode(source.getPolygonMode());
    pass.setPointSize(source.getPointSize());
    pass.setPointSpritesEnabled(source.getPointSpritesEnabled());
    pass.setPointAttenuation(source.isPointAttenuationEnabled(), source.getPointAttenuationConstant(),
                             source.getPointAttenuationLinear(), source.getPointAttenuationQuadratic());
    pass.setPointMinSize(source.getPointMinSize());
    pass.setPointMaxSize(source.getPointMaxSize());
    // Without a vertex program the fixed pipeline placed the geometry; ftransform() gives the same
    // positions.
    if (!source.hasVertexProgram()) {
        pass.setVertexProgram(
            InternalProgram(namePrefix + "plain.vert", Ogre::GPT_VERTEX_PROGRAM, kPlainVertexText)->getName());
        return HeadingFor(kPlainVertexText);
    }
    // Set before the parameters, which belong to the program the pass then has.
    pass.setVertexProgram(source.getVertexProgramName());
    // Shared, so that what the host sets on the material (a skin's joints)
    // reaches the copy too.
    pass.setVertexProgramParameters(source.getVertexProgramParameters());
    return HeadingFor(source.getVertexProgram()->getSource());
}

} // namespace viewer
