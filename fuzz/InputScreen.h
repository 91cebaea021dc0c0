// Which inputs the image targets pass on to the library.
//
// Huge images are skipped: decoding and scaling tens of millions of pixels
// takes seconds under the sanitizers while it runs the same code as a small
// image, so such inputs would only slow the search down.
//
// Corrupt JPEG entropy data is skipped too: OGRE 1.12.10's Codec_STBI
// bundles stb_image 2.23, which stops the whole process through an assertion
// on some bad Huffman codes (stb_image 2.27 reports "Corrupt JPEG" there
// instead). An abort inside the engine's codec cannot be caught by the
// library; left in, it would end every run at the first such input. JPEG
// data that Debian's stb_image (2.27) refuses is therefore not passed on.
//
// Both checks use stb_image itself, the decoder inside Codec_STBI.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vexafuzz {

constexpr std::uint64_t kPixelBudget = 1u << 20;

bool WorthDecoding(const std::uint8_t* data, std::size_t size);

} // namespace vexafuzz
