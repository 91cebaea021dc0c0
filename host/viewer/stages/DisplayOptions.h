// The options that try the library's display operations on the built scene:
// layer visibility, alpha and hole marks, and the full-screen effects.
#pragma once

#include "Options.h"

namespace viewer {

// Throws ViewerError(kExitUsage) for a layer that does not exist.
void ApplyLayerOptions(const Options& options);

// Throws ViewerError(kExitEngine) when an effect cannot be made.
void SwitchEffectsOn(const std::vector<EffectRequest>& effects);
void SwitchEffectsOff(const std::vector<EffectRequest>& effects);

} // namespace viewer
