// Snow: procedural flakes from the screen position and the running time,
// mixed half-and-half with the scene.
#include "VexaOgreAppGLTF/PostProcess.h"

#include "postprocess/EffectAttachment.h"
#include "postprocess/EffectCreation.h"
#include "postprocess/EffectTexts.h"
#include "postprocess/QuadVertexSource.h"
#include "postprocess/WeatherUniforms.h"

namespace POSTPROCESS {

bool CreateSnow()
{
    EffectDescription snow{"QKSnow",
                           651,
                           BuildQuadVertexSourceWithFragCoord,
                           "QKSNOWVP",
                           BuildSnowFragmentSource,
                           "QKSNOWFP",
                           WeatherFragmentUniforms(),
                           EffectSlot::Snow};
    return RunEffectCreation(snow);
}

bool DestorySnow()
{
    DetachEffect(EffectSlot::Snow);
    return true;
}

bool HasSnow()
{
    return IsEffectOn(EffectSlot::Snow);
}

} // namespace POSTPROCESS
