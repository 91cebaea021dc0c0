// glTF 1.0 shaders are WebGL texts (GLSL ES 1.00 without a #version line),
// which desktop GL reads as GLSL 1.10 and rejects. The host puts
// "#version 100" in front, and renames the vertex attributes to the names
// under which the library feeds its vertex streams.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace prepare {

using Renames = std::vector<std::pair<std::string, std::string>>; // from -> to

// Every whole identifier `from` becomes `to`; "#version 100" is put in front
// (and "#line 1", keeping the file's line numbers) unless the text has a
// #version line of its own.
std::string AdaptShaderText(const std::string& text, const Renames& renames);

// Every whole identifier `from` becomes `to`, and nothing else changes.
std::string RenameIdentifiers(const std::string& text, const Renames& renames);

// The text's main renamed to `renamed`, followed by `declarations` and a new
// main that runs `before`, calls the old one and runs `after`: the way a host
// adds its own lines to a shader it did not write.
std::string WrapMain(const std::string& text, const std::string& renamed, const std::string& declarations,
                     const std::string& before, const std::string& after);

// Turns "QUALIFIER TYPE name;" (an attribute, a uniform) into "TYPE name;",
// a plain global that a new main can fill, and says what TYPE was; false
// when there is no such declaration.
bool MakeGlobal(std::string& text, const std::string& qualifier, const std::string& name, std::string& type);

} // namespace prepare
