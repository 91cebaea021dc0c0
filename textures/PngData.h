// A check of an encoded PNG before it reaches a decoder.
//
// The engine's stb-based codec grows its buffer to the length a chunk
// claims before reading it, and inflates the image data with zero bits once
// the data ends: a stream that does not end within its chunks, or that
// inflates to more than the image holds, makes it allocate without bound or
// loop for ever. The check walks the chunks and inflates the image data
// (with zlib, into a small scratch buffer or into the kept rows below), so
// that only data a conforming decoder reads to its end reaches the codec.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Null when the codec may decode the data, else why it is refused: a size
// beyond the library's limits (textures/ImageLimits.h), a chunk longer than
// the data, image data that is corrupt, does not end before the data does or
// inflates to more bytes than the declared size needs. The data starts with
// the PNG signature.
const char* PngRefusal(const unsigned char* data, std::size_t size);

// The filtered rows of a PNG's image data, as the check inflated them, kept
// for images the library decodes itself (textures/PngPixels.h): 8-bit grey,
// grey-alpha, RGB or RGBA samples, not interlaced, no transparency chunk, no
// critical chunks but one IHDR first, IDAT and IEND. The block is engine
// memory, so that an image can take it over.
struct PngRows {
    struct EngineFree {
        void operator()(unsigned char* block) const;
    };
    std::unique_ptr<unsigned char, EngineFree> block;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int channels = 0;
    // The data inflated to exactly the rows the header declares and ended
    // with IEND.
    bool complete = false;
};

// The same check; `keep`, when given and the image is of the kind above,
// receives the inflated rows (one inflation serves the check and the
// decoding).
const char* PngRefusal(const unsigned char* data, std::size_t size, PngRows* keep);
