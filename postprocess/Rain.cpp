// Rain: slanted procedural streaks from the screen position and the running
// time, mixed half-and-half with the scene.
#include "VexaOgreAppGLTF/PostProcess.h"

#include "postprocess/EffectAttachment.h"
#include "postprocess/EffectCreation.h"
#include "postprocess/EffectTexts.h"
#include "postprocess/QuadVertexSource.h"
#include "postprocess/WeatherUniforms.h"

namespace POSTPROCESS {

bool CreateRain()
{
    EffectDescription rain{"QKRain",
                           650,
                           BuildQuadVertexSource,
                           "QKRAINVP",
                           BuildRainFragmentSource,
                           "QKRAINFP",
                           WeatherFragmentUniforms(),
                           EffectSlot::Rain};
    return RunEffectCreation(rain);
}

bool DestoryRain()
{
    DetachEffect(EffectSlot::Rain);
    return true;
}

bool HasRain()
{
    return IsEffectOn(EffectSlot::Rain);
}

} // namespace POSTPROCESS
