// Full-screen effects on the host's viewport, built as OGRE compositors.
#pragma once

#include "platform/Export.h"

namespace POSTPROCESS {

VX_API bool CreateSnow();
VX_API bool DestorySnow();
VX_API bool HasSnow();

VX_API bool CreateRain();
VX_API bool DestoryRain();
VX_API bool HasRain();

VX_API bool CreateColorCorrect(double brightness, double saturation, double contrast);
VX_API bool UpdateColorCorrect(double brightness, double saturation, double contrast);
VX_API bool DestoryColorCorrect();
VX_API bool HasColorCorrect();

VX_API bool CreateColorLevel(double inputBlack, double inputGamma, double inputWhite, double outputBlack,
                             double outputWhite);
VX_API bool DestoryColorLevel();
VX_API bool HasColorLevel();

} // namespace POSTPROCESS
