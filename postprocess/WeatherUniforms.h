// The fragment uniforms that snow and rain share.
#pragma once

#include "postprocess/EffectUniforms.h"

// "czm_viewport" (viewport size), "time_0_X" (running time, 100 s cycle) and
// "colorTexture" on texture unit 0, which holds the rendered scene.
EffectUniformList WeatherFragmentUniforms();
