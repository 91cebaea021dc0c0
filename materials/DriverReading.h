// Whether this GL's GLSL compiler read all of a program's code.
//
// Mesa's compiler takes the first byte past 127 for the end of the text: it
// compiles what stands before that byte, reports a clean compile and never
// reads the rest. GLSL has no such characters outside comments, and the text
// the driver is handed has been through the engine's preprocessor, which
// removes comments and left-out blocks; code after such a byte is code that
// never reached the compiler. Bytes past 127 with only blanks and more such
// bytes after them leave no code unread.
#pragma once

#include <OgreHighLevelGpuProgram.h>

#include <cstddef>
#include <optional>
#include <string>

// The byte past 127 with code after it, where the compiler's log would place
// it: source string, line and column (from 1), after the text's own line
// directives.
struct UnreadCode {
    size_t source = 0;
    size_t line = 1;
    size_t column = 1;
    unsigned char byte = 0;
};

std::optional<UnreadCode> CodeTheDriverLeavesUnread(const std::string& driverText);

// No compile error, and for GLSL the driver read all of the code.
bool CompiledAsWritten(const Ogre::HighLevelGpuProgram& program);

// Once a GLSL program is loaded: when the driver compiled only part of its
// code, says so in the engine's log in the shape the GL render system gives a
// compiler's error, so that a host reading those finds this one too.
void LogCodeTheDriverLeftUnread(const Ogre::HighLevelGpuProgram& program);
