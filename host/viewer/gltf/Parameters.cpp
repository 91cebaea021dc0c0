/*
 * Settles what a technique's uniform is fed. A plain parameter is looked up in the material first
 * and the technique second, while a semantic's text is turned into an enum value that the two
 * predicates then sort by whether it hangs on a node and whether it is a matrix.
 */
#include "Parameters.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace gltf {

const Json* ParameterValue(const Material& material, const TechniqueParameter& parameter)
{
    if (const Json* own = material.Value(parameter.name))
        return own;
    // Points into the parameter itself, so the result must not outlive it.
    return parameter.value ? &*parameter.value : nullptr;
}

UniformSemantic UniformSemanticOf(const std::string& name)
{
    using S = UniformSemantic;
    static const std::pair<const char*, S> kNames[] = {
        {"LOCAL", S::Local},
        {"MODEL", S::Model},
        {"VIEW", S::View},
        {"PROJECTION", S::Projection},
        {"MODELVIEW", S::ModelView},
        {"CESIUM_RTC_MODELVIEW", S::ModelView},
        {"MODELVIEWPROJECTION", S::ModelViewProjection},
        {"MODELINVERSE", S::ModelInverse},
        {"VIEWINVERSE", S::ViewInverse},
        {"PROJECTIONINVERSE", S::ProjectionInverse},
        {"MODELVIEWINVERSE", S::ModelViewInverse},
        {"MODELVIEWPROJECTIONINVERSE", S::ModelViewProjectionInverse},
        {"MODELINVERSETRANSPOSE", S::ModelInverseTranspose},
        {"MODELVIEWINVERSETRANSPOSE", S::ModelViewInverseTranspose},
        {"VIEWPORT", S::Viewport},
        {"JOINTMATRIX", S::JointMatrix},
    };
    if (name.empty())
        return S::None;
    std::string upper = name;
    // toupper is undefined for negative values other than EOF, so each char goes in as unsigned.
    // "modelView" becomes "MODELVIEW" and matches.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const auto& [text, semantic] : kNames)
        if (upper == text)
            return semantic;
    return S::Other;
}

bool DependsOnModel(UniformSemantic semantic)
{
    using S = UniformSemantic;
    switch (semantic) {
    case S::Local:
    case S::Model:
    case S::ModelView:
    case S::ModelViewProjection:
    case S::ModelInverse:
    case S::ModelViewInverse:
    case S::ModelViewProjectionInverse:
    case S::ModelInverseTranspose:
    case S::ModelViewInverseTranspose:
    // JointMatrix counts here, although IsMatrixSemantic leaves it out.
    case S::JointMatrix: return true;
    default: return false;
    }
}

bool IsMatrixSemantic(UniformSemantic semantic)
{
    using S = UniformSemantic;
    // Listed by exclusion, so a semantic added to the enum counts as a matrix until it is named
    // here.
    return semantic != S::None && semantic != S::Viewport && semantic != S::JointMatrix && semantic != S::Other;
}

} // namespace gltf
