// Which inputs the image targets pass on to the library.
//
// OGRE 1.12.10's Codec_STBI bundles stb_image 2.23, which has faults of its
// own on corrupt data that later stb_image releases fixed: an assertion that
// stops the whole process on some bad JPEG Huffman codes, an endless loop on
// some bad PNG code lengths, and multi-gigabyte allocations or minutes of
// work for BMP headers that claim huge sizes and PNG chunks that claim more
// bytes than the data holds. The library cannot catch an
// abort or interrupt a codec, so these would end or stall every run at the
// first such input without saying anything about the library's own code.
//
// The screen therefore asks Debian's stb_image (2.27, the same decoder with
// those fixes) first:
// - data it decodes passes when the image has at most kPixelBudget pixels
//   (huge images take seconds under the sanitizers and run the same code as
//   small ones);
// - data it does not recognise at all passes (the library's own format
//   detection and its "no codec" paths get searched that way), unless it is
//   a BMP whose header claims more than the budget;
// - a PNG with a chunk longer than the data is skipped before stb_image
//   sees it (both versions would allocate the claimed length first);
// - data of a format it reads but finds corrupt is skipped;
// - a JPEG whose scans use Huffman tables it never defines passes without
//   being decoded: the library refuses it before any codec sees it, while
//   both stb_image versions read outside their buffers on it.
// Cut and corrupt images of every format are fed to the library on purpose
// by the bad-input tests (tests/badinput/test_textures.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vexafuzz {

constexpr std::uint64_t kPixelBudget = 1u << 20;

bool WorthDecoding(const std::uint8_t* data, std::size_t size);

} // namespace vexafuzz
