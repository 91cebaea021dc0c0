/*
 * Finds and adds the links between a technique's GLSL names and its parameters. Attributes and
 * uniforms are both lists of name pairs, so the public functions only pick the list and leave the
 * work to two shared helpers. A lookup goes from the pair to the parameter and then to its
 * semantic, and the first match in list order wins.
 */
#include "TechniqueAttributes.h"

#include <utility>
#include <vector>

namespace prepare {

namespace {

using Bindings = std::vector<std::pair<std::string, std::string>>;

std::string BoundFor(const gltf::Technique& technique, const Bindings& bindings,
                     bool (*wanted)(const std::string& semantic))
{
    for (const auto& [glslName, parameterName] : bindings) {
        const gltf::TechniqueParameter* p = technique.Parameter(parameterName);
        // A pair whose parameter the technique lacks is passed over.
        if (p && wanted(p->semantic))
            return glslName;
    }
    return "";
}

// `bindings` must be a list of this same technique, or the pair would name a parameter its owner
// lacks. Neither name is checked for being taken, so callers pass fresh ones.
void AddBound(gltf::Technique& technique, Bindings& bindings, const std::string& glslName,
              const std::string& parameter, const std::string& semantic, int type)
{
    gltf::TechniqueParameter p;
    p.name = parameter;
    p.type = type;
    p.semantic = semantic;
    technique.parameters.push_back(p);
    bindings.emplace_back(glslName, parameter);
}

} // namespace

std::string AttributeFor(const gltf::Technique& technique, bool (*wanted)(const std::string& semantic))
{
    return BoundFor(technique, technique.attributes, wanted);
}

std::string UniformFor(const gltf::Technique& technique, bool (*wanted)(const std::string& semantic))
{
    return BoundFor(technique, technique.uniforms, wanted);
}

void AddAttribute(gltf::Technique& technique, const std::string& glslName, const std::string& parameter,
                  const std::string& semantic, int type)
{
    AddBound(technique, technique.attributes, glslName, parameter, semantic, type);
}

void AddUniform(gltf::Technique& technique, const std::string& glslName, const std::string& parameter,
                const std::string& semantic, int type)
{
    AddBound(technique, technique.uniforms, glslName, parameter, semantic, type);
}

} // namespace prepare
