// The library's own check of encoded image bytes before any codec sees them.
//
// Codecs trust an image's header: they allocate the pixels it declares and
// decode past the end of short data, and the engine's bundled stb codec
// stops the process or loops on some corrupt data. Whichever codecs the host
// loaded, an image whose format the signature table knows
// (textures/ImageSignature.h) is measured and, where its format needs it,
// walked first: refused are sizes beyond the library's limits
// (textures/ImageLimits.h), raw and run-length encoded pixels the data
// cannot hold, PNG data that does not inflate to its end within the image's
// size (textures/PngData.h), HDR scanlines cut short (textures/HdrData.h),
// texture containers whose faces, slices, levels or data the engine's own
// codecs would trust (textures/TextureContainers.h) and JPEGs whose tables or data a conforming decoder refuses
// (textures/JpegTables.h). The check allocates nothing that grows with the
// declared size beyond what the data itself can inflate to.
#pragma once

#include <cstddef>

// Null when a codec may decode the bytes, else why they are refused.
const char* ImageRefusal(const unsigned char* data, std::size_t size);

struct PngRows;

// The same check; for a PNG the library decodes itself, `keep` (when given)
// receives the rows the check inflated (textures/PngData.h).
const char* ImageRefusal(const unsigned char* data, std::size_t size, PngRows* keep);
