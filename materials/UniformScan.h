// The engine's GL render system finds a GLSL program's uniforms by reading
// its text, not by asking the driver: after the word "uniform" it takes the
// next word for a type, and one it does not know for the start of a uniform
// block, whose braces it then looks for. A brace that is opened but never
// closed after such a word sends it back to the start of the text, and it
// reads the same uniform for ever (a 7 kB tile did). Such a text is refused
// before a program of it meets a pass; no program that compiles has one.
#pragma once

#include <string>

// False when the engine's reading of `text`'s uniforms would not end.
bool EngineReadsUniformsToTheEnd(const std::string& text);
