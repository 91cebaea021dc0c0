// What a GLSL program of the host needs before this engine compiles it.
#pragma once

#include <OgreHighLevelGpuProgram.h>

#include <string>

// The host's programs name their attributes "VXvertex", "VXnormal" and
// "VXuv0" ... "VXuv7"; this engine binds "vertex", "normal" and "uv0" ...
// "uv7". The program's own preprocessor renames them, so the host's text
// stays as it was written.
extern const char* const kHostAttributeDefines;

// glTF 1.0 shaders are GLSL ES 1.00 and carry no #version line. Desktop GL
// reads a text without #version as GLSL 1.10, where the default-precision
// statement every such fragment shader needs is a syntax error, and it will
// not link a GLSL 1.10 vertex shader with a GLSL ES fragment shader. A text
// with no #version directive that declares a default precision or reads one
// of the host's attributes ("VXvertex", ...) is therefore taken for GLSL ES
// and gets "#version 100" in front; any other text is returned unchanged.
std::string AdaptGlslDialect(const std::string& source);

// Whether "#line N" in the text numbers the line after it N, as GLSL ES and
// GLSL 3.30 on have it; earlier desktop GLSL (a text without #version too)
// numbers it N + 1.
bool LineDirectiveNumbersTheNextLine(const std::string& source);

// The engine runs its own preprocessor over every GLSL text before the
// driver sees it, and that one does not know the driver's built-in macros:
// "#ifdef GL_ES" blocks, which glTF exporters put around their precision
// lines, would vanish. The defines handed to it are the attribute renaming
// plus, for GLSL ES texts (#version 100 or an "es" profile), GL_ES=1 and,
// in fragment programs, GL_FRAGMENT_PRECISION_HIGH=1.
std::string PreprocessorDefinesFor(const std::string& source, Ogre::GpuProgramType type);

// Sets the (adapted) source and the attribute renaming on a GLSL program
// that has not been loaded yet.
void PrepareGlslProgram(Ogre::HighLevelGpuProgram& program, const std::string& source);
