#include "textures/PngPixels.h"

#include "textures/PngData.h"

#include <OgreCodec.h>
#include <OgreImage.h>

#include <cstdlib>
#include <cstring>
#include <typeinfo>

namespace {

enum Filter { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

unsigned char PaethPredictor(int left, int above, int aboveLeft)
{
    const int estimate = left + above - aboveLeft;
    const int toLeft = std::abs(estimate - left);
    const int toAbove = std::abs(estimate - above);
    const int toAboveLeft = std::abs(estimate - aboveLeft);
    if (toLeft <= toAbove && toLeft <= toAboveLeft)
        return static_cast<unsigned char>(left);
    return static_cast<unsigned char>(toAbove <= toAboveLeft ? above : aboveLeft);
}

// One row: `in` its filtered bytes, `above` the row before (null for the
// first row, which has zeros above it), `out` where its pixels go. `out`
// may lie before `in` in the same block: every byte is read before the
// byte at its place in `out` is written, and `out` never reaches `above`.
bool UnfilterRow(unsigned filter, const unsigned char* in, unsigned char* out, const unsigned char* above,
                 std::size_t bytes, std::size_t pixelBytes)
{
    switch (filter) {
    case None:
        std::memmove(out, in, bytes);
        return true;
    case Sub:
        for (std::size_t i = 0; i < bytes; ++i)
            out[i] = static_cast<unsigned char>(in[i] + (i >= pixelBytes ? out[i - pixelBytes] : 0));
        return true;
    case Up:
        for (std::size_t i = 0; i < bytes; ++i)
            out[i] = static_cast<unsigned char>(in[i] + (above ? above[i] : 0));
        return true;
    case Average:
        for (std::size_t i = 0; i < bytes; ++i) {
            const int left = i >= pixelBytes ? out[i - pixelBytes] : 0;
            const int up = above ? above[i] : 0;
            out[i] = static_cast<unsigned char>(in[i] + ((left + up) >> 1));
        }
        return true;
    case Paeth:
        for (std::size_t i = 0; i < bytes; ++i) {
            const bool inside = i >= pixelBytes;
            const int left = inside ? out[i - pixelBytes] : 0;
            const int up = above ? above[i] : 0;
            const int upLeft = inside && above ? above[i - pixelBytes] : 0;
            out[i] = static_cast<unsigned char>(in[i] + PaethPredictor(left, up, upLeft));
        }
        return true;
    default:
        return false;
    }
}

// Row y's filtered bytes start at y * (stride + 1), its pixels go to
// y * stride: each row's pixels end before the next row's bytes start, so
// the block is unfiltered in place, front to back.
bool UnfilterInPlace(unsigned char* block, std::uint32_t width, std::uint32_t height, int channels)
{
    const std::size_t pixelBytes = static_cast<std::size_t>(channels);
    const std::size_t stride = width * pixelBytes;
    for (std::uint32_t y = 0; y < height; ++y) {
        const unsigned char* filtered = block + y * (stride + 1);
        unsigned char* out = block + y * stride;
        const unsigned char* above = y > 0 ? out - stride : nullptr;
        if (!UnfilterRow(filtered[0], filtered + 1, out, above, stride, pixelBytes))
            return false;
    }
    return true;
}

Ogre::PixelFormat FormatOf(int channels)
{
    switch (channels) {
    case 1: return Ogre::PF_BYTE_L;
    case 2: return Ogre::PF_BYTE_LA;
    case 3: return Ogre::PF_BYTE_RGB;
    default: return Ogre::PF_BYTE_RGBA;
    }
}

} // namespace

bool IsStbCodec(const Ogre::Codec* codec)
{
    return codec && std::strstr(typeid(*codec).name(), "STBIImageCodec") != nullptr;
}

bool DecodeKeptPngRows(PngRows& rows, Ogre::Image& image)
{
    if (!rows.complete || !rows.block)
        return false;
    // An unknown filter type stops the unfiltering part-way; the codec then
    // decodes the untouched encoded bytes and reports it.
    if (!UnfilterInPlace(rows.block.get(), rows.width, rows.height, rows.channels))
        return false;
    image.loadDynamicImage(rows.block.get(), rows.width, rows.height, 1, FormatOf(rows.channels), true);
    rows.block.release(); // the image frees it from here on
    return true;
}
