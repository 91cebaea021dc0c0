// A check of an encoded PNG before it reaches a decoder.
//
// The engine's stb-based codec grows its buffer to the length a chunk
// claims before reading it, and inflates the image data with zero bits once
// the data ends: a stream that does not end within its chunks, or that
// inflates to more than the image holds, makes it allocate without bound or
// loop for ever. The check walks the chunks and inflates the image data
// (with zlib, into a small scratch buffer), so that only data a conforming
// decoder reads to its end reaches the codec.
#pragma once

#include <cstddef>

// Null when the codec may decode the data, else why it is refused: a size
// beyond the library's limits (textures/ImageLimits.h), a chunk longer than
// the data, image data that is corrupt, does not end before the data does or
// inflates to more bytes than the declared size needs. The data starts with
// the PNG signature.
const char* PngRefusal(const unsigned char* data, std::size_t size);
