// Checks of the headers of the texture containers the engine decodes itself
// (DDS, KTX, PKM and ASTC): the engine's codecs allocate every face, slice
// and mipmap level the header declares before reading any of it, and walk
// each declared level whether or not its data is there. Refused are sizes
// beyond the library's limits (textures/ImageLimits.h, counting every face
// and slice), more mipmap levels than the size has, a top level that the
// data cannot hold, KTX levels that state more bytes than their place in
// the image holds (the codec copies them all), pixel formats the DDS codec
// does not read (it leaks memory refusing them) and layouts the engine's
// codecs cannot read safely. Sizes are the engine's own for the pixel
// format the codec decodes into. Each
// returns null when the codec may decode the data (which includes data the
// codec itself refuses quickly), else why it is refused. The data starts
// with the format's signature (textures/ImageSignature.h).
#pragma once

#include <cstddef>

const char* DdsRefusal(const unsigned char* data, std::size_t size);
const char* KtxRefusal(const unsigned char* data, std::size_t size);
const char* PkmRefusal(const unsigned char* data, std::size_t size);
const char* AstcRefusal(const unsigned char* data, std::size_t size);
