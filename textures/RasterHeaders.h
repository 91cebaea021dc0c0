// Checks of the headers of image formats whose pixels follow a fixed header:
// the declared size against the library's limits (textures/ImageLimits.h)
// and, where the format stores pixels raw or run-length encoded, against the
// bytes present. Each returns null when the codec may decode the data (which
// includes data the codec itself refuses quickly), else why it is refused.
// The data starts with the format's signature (textures/ImageSignature.h).
#pragma once

#include <cstddef>

const char* BmpRefusal(const unsigned char* data, std::size_t size);
const char* TgaRefusal(const unsigned char* data, std::size_t size);
// Binary PGM ("P5") and PPM ("P6").
const char* PortableAnyMapRefusal(const unsigned char* data, std::size_t size);
const char* PsdRefusal(const unsigned char* data, std::size_t size);
const char* GifRefusal(const unsigned char* data, std::size_t size);
