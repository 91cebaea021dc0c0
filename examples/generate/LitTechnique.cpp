/*
 * Builds the JSON of a lit technique's parameters and of the uniforms that refer to them by key,
 * so a key must change in both tables together.
 */
#include "LitTechnique.h"

namespace examples {

Json Param(int type, const char* semantic)
{
    return {{"type", type}, {"semantic", semantic}};
}

// lightDirection holds a value of about unit length instead of a semantic.
Json LitParameters()
{
    return {{"position", Param(kVec3, "POSITION")},
            {"normal", Param(kVec3, "NORMAL")},
            {"modelViewMatrix", Param(kMat4, "MODELVIEW")},
            {"projectionMatrix", Param(kMat4, "PROJECTION")},
            {"normalMatrix", Param(kMat3, "MODELVIEWINVERSETRANSPOSE")},
            {"lightDirection", {{"type", kVec3}, {"value", {0.35, 0.6, 0.72}}}}};
}

Json LitUniforms()
{
    return {{"u_modelViewMatrix", "modelViewMatrix"}, {"u_projectionMatrix", "projectionMatrix"},
            {"u_normalMatrix", "normalMatrix"}, {"u_lightDirection", "lightDirection"}};
}

} // namespace examples
