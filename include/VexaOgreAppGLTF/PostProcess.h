// Full-screen effects on the host's viewport, built as OGRE compositors.
// Nothing here catches the engine's exceptions: they pass to the caller.
#pragma once

#include "platform/Export.h"

namespace POSTPROCESS {

// False only when the effect's material cannot be made; without a viewport
// the effect is built but stays off (true). Exceptions pass.
VX_API bool CreateSnow();
// True, also when the effect is off. Exceptions pass.
VX_API bool DestorySnow();
// Whether the effect is on; never throws.
VX_API bool HasSnow();

// As CreateSnow.
VX_API bool CreateRain();
// As DestorySnow.
VX_API bool DestoryRain();
// As HasSnow.
VX_API bool HasRain();

// As CreateSnow.
VX_API bool CreateColorCorrect(double brightness, double saturation, double contrast);
// True, also before CreateColorCorrect (nothing is written then). Exceptions pass.
VX_API bool UpdateColorCorrect(double brightness, double saturation, double contrast);
// As DestorySnow.
VX_API bool DestoryColorCorrect();
// As HasSnow.
VX_API bool HasColorCorrect();

// As CreateSnow.
VX_API bool CreateColorLevel(double inputBlack, double inputGamma, double inputWhite, double outputBlack,
                             double outputWhite);
// As DestorySnow.
VX_API bool DestoryColorLevel();
// As HasSnow.
VX_API bool HasColorLevel();

} // namespace POSTPROCESS
