// A check of an encoded Radiance HDR image before it reaches a decoder.
//
// The engine's stb-based codec reads zero bytes once the data ends, and a
// zero byte is a run-length packet of no pixels: a scanline cut short makes
// it loop for ever. The check walks the scanlines' packets as the codecs do.
#pragma once

#include <cstddef>

// Null when the codec may decode the data (which includes headers the codecs
// refuse), else why it is refused: a size beyond the library's limits
// (textures/ImageLimits.h), or pixel data that ends before the declared
// scanlines do. The data starts with an HDR signature.
const char* HdrRefusal(const unsigned char* data, std::size_t size);
