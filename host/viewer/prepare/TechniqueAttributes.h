// A technique's vertex attributes and uniforms found by what feeds them,
// and those added to a technique by the viewer's own shader edits.
#pragma once

#include "gltf/Model.h"

#include <string>

namespace prepare {

// The GLSL name of the first attribute whose parameter's semantic `wanted`
// accepts, or empty.
std::string AttributeFor(const gltf::Technique& technique, bool (*wanted)(const std::string& semantic));

// A new parameter `parameter` of `semantic` and GLSL `type`, fed to the
// attribute `glslName`, after the technique's own attributes.
void AddAttribute(gltf::Technique& technique, const std::string& glslName, const std::string& parameter,
                  const std::string& semantic, int type);

// The same for the technique's uniforms.
std::string UniformFor(const gltf::Technique& technique, bool (*wanted)(const std::string& semantic));

// A new parameter `parameter` of `semantic` and GLSL `type`, bound to the
// uniform `glslName`, after the technique's own uniforms.
void AddUniform(gltf::Technique& technique, const std::string& glslName, const std::string& parameter,
                const std::string& semantic, int type);

} // namespace prepare
