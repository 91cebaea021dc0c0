// Raw pixel buffers the host hands over with a texture's levels.
#pragma once

// Whether size bytes hold the levels of a width x height image in that
// engine pixel format: the full-size level and numMipmaps smaller ones, laid
// out as Ogre::Image::calculateSize lays them out. False for sizes below 1,
// a negative count or a value that is no pixel format.
bool BufferHoldsLevels(unsigned int size, int width, int height, int format, int numMipmaps);
