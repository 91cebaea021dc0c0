#include "TechniqueAttributes.h"

namespace prepare {

std::string AttributeFor(const gltf::Technique& technique, bool (*wanted)(const std::string& semantic))
{
    for (const auto& [glslName, parameterName] : technique.attributes) {
        const gltf::TechniqueParameter* p = technique.Parameter(parameterName);
        if (p && wanted(p->semantic))
            return glslName;
    }
    return "";
}

void AddAttribute(gltf::Technique& technique, const std::string& glslName, const std::string& parameter,
                  const std::string& semantic, int type)
{
    gltf::TechniqueParameter p;
    p.name = parameter;
    p.type = type;
    p.semantic = semantic;
    technique.parameters.push_back(p);
    technique.attributes.emplace_back(glslName, parameter);
}

} // namespace prepare
