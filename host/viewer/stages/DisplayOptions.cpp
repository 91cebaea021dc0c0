/*
 * Passes the viewer's display options on to static calls of the library and turns a reported
 * failure into a ViewerError. Layer options are applied in the order hidden, holes, alphas, and
 * the first unknown layer ends the run through them, with earlier changes already made. Effects
 * are switched on and off by two functions that walk the same kind of list.
 */
#include "DisplayOptions.h"

#include "ExitCodes.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

namespace viewer {

namespace {

void RequireLayer(bool found, const std::string& layer)
{
    if (!found)
        throw ViewerError(kExitUsage, "no layer \"" + layer + "\" in the scene (--list shows the layers)");
}

bool SwitchOn(const EffectRequest& e)
{
    // Values are read by position without a size check: ColorCorrect needs three, ColorLevel five
    // with a nonzero second one. A gamma of 2 is passed as 0.5, which lifts a level of 0.25 to
    // 0.5.
    const std::vector<double>& v = e.values;
    switch (e.kind) {
    case EffectRequest::Snow: return POSTPROCESS::CreateSnow();
    case EffectRequest::Rain: return POSTPROCESS::CreateRain();
    case EffectRequest::ColorCorrect: return POSTPROCESS::CreateColorCorrect(v[0], v[1], v[2]);
    // The library raises each level to the gamma; the viewer's gamma is the
    // one of photo editors, where above 1 brightens: its inverse.
    case EffectRequest::ColorLevel: return POSTPROCESS::CreateColorLevel(v[0], 1.0 / v[1], v[2], v[3], v[4]);
    }
    // Reached only by a kind without a case above; the caller reports it like an effect that
    // failed.
    return false;
}

} // namespace

void ApplyLayerOptions(const Options& options)
{
    for (const std::string& layer : options.hiddenLayers)
        RequireLayer(CCreateGLTFObj::SetLayerVisible(CString(layer), false), layer);
    for (const std::string& layer : options.holeLayers)
        RequireLayer(CCreateGLTFObj::SetLayerObjHole(CString(layer), true), layer);
    for (const LayerAlpha& a : options.layerAlphas)
        RequireLayer(CCreateGLTFObj::SetLayerObjAlpha(CString(a.layer), CString(options.alphaConstant), a.alpha),
                     a.layer);
}

void SwitchEffectsOn(const std::vector<EffectRequest>& effects)
{
    for (const EffectRequest& e : effects)
        if (!SwitchOn(e))
            throw ViewerError(kExitEngine, "the engine could not make a requested effect");
}

void SwitchEffectsOff(const std::vector<EffectRequest>& effects)
{
    for (const EffectRequest& e : effects) {
        switch (e.kind) {
        case EffectRequest::Snow: POSTPROCESS::DestorySnow(); break;
        case EffectRequest::Rain: POSTPROCESS::DestoryRain(); break;
        case EffectRequest::ColorCorrect: POSTPROCESS::DestoryColorCorrect(); break;
        case EffectRequest::ColorLevel: POSTPROCESS::DestoryColorLevel(); break;
        }
    }
}

} // namespace viewer
