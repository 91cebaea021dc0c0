// Decoding the PNGs whose rows the library's check kept (textures/PngData.h)
// into the pixels the engine's stb codec would make of them, so that the
// image data is inflated once rather than by the check and again by the
// codec.
#pragma once

#include <OgrePrerequisites.h>

struct PngRows;

// True when `codec` is the engine's stb codec, whose results the library's
// own decoding reproduces; any other codec decodes for itself.
bool IsStbCodec(const Ogre::Codec* codec);

// Moves complete rows into the image as 8-bit pixels (grey, grey-alpha, RGB
// or RGBA, as the stb codec names them); false, with the image untouched,
// for rows that are not complete or hold an unknown filter type, which are
// left to the codec and its own report.
bool DecodeKeptPngRows(PngRows& rows, Ogre::Image& image);
