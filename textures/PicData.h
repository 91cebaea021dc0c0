// A check of an encoded Softimage PIC image before it reaches a decoder.
//
// The engine's stb-based codec allocates the declared image, then reads the
// channel packets and the rows; when any of that fails (data cut short, a
// packet type it does not know, a run past the end of a row) it goes on to
// convert the pixels it has just freed, with a channel count it never set,
// and stops the process or reads through a null pointer. So the packets and
// every row are walked here as the codec walks them, and anything it would
// fail on is refused before it runs.
#pragma once

#include <cstddef>

// Null when the codec decodes the data to its end (or does not take it for
// a PIC at all), else why it is refused: a size beyond the library's limits
// (textures/ImageLimits.h), packets or rows cut short, or packets the codec
// fails on. The data starts with the PIC signature.
const char* PicRefusal(const unsigned char* data, std::size_t size);
