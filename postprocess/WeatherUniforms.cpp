/*
 * Builds a fresh list on each call: two uniforms the engine supplies by semantic, plus the scene
 * sampler.
 */
#include "postprocess/WeatherUniforms.h"

EffectUniformList WeatherFragmentUniforms()
{
    EffectUniformList uniforms(0, 8);
    uniforms.append(SemanticUniform("czm_viewport", GLTFUtils::SEM_VIEWPORT, GLTFUtils::DT_FLOAT_VEC4));
    uniforms.append(SemanticUniform("time_0_X", GLTFUtils::SEM_OGRETIME_0_X, GLTFUtils::DT_FLOAT));
    uniforms.append(SamplerUniform("colorTexture", 0));
    return uniforms;
}
