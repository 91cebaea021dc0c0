#include "InputScreen.h"

#include "textures/JpegTables.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstring>

namespace vexafuzz {

namespace {

int LengthOf(std::size_t size)
{
    return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

bool WithinBudget(std::int64_t width, std::int64_t height)
{
    const auto w = static_cast<std::uint64_t>(width < 0 ? -width : width);
    const auto h = static_cast<std::uint64_t>(height < 0 ? -height : height);
    return w * h <= kPixelBudget;
}

std::uint32_t Little32(const std::uint8_t* at)
{
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// stb_image 2.27 reads fewer BMP headers than the engine's 2.23 does, so the
// size of a BMP is taken from its header directly (width and height at bytes
// 18 and 22, a negative height meaning top-down rows).
bool BmpWithinBudget(const std::uint8_t* data, std::size_t size)
{
    if (size < 26 || data[0] != 'B' || data[1] != 'M')
        return true;
    return WithinBudget(static_cast<std::int32_t>(Little32(data + 18)), static_cast<std::int32_t>(Little32(data + 22)));
}

std::uint32_t Big32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) << 24 | at[1] << 16 | at[2] << 8 | at[3];
}

// Both stb_image versions grow their buffer to the length a PNG chunk
// claims before they read it: a chunk that claims more bytes than the data
// holds costs gigabytes and then fails. Such data is skipped.
bool PngChunksFit(const std::uint8_t* data, std::size_t size)
{
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0)
        return true;
    std::size_t at = 8;
    while (at + 8 <= size) {
        const std::uint64_t length = Big32(data + at);
        if (length + 12 > size - at)
            return false;
        at += static_cast<std::size_t>(length) + 12;
    }
    return true;
}

// The header's size, before anything is decoded; true when stb_image
// cannot read a header at all.
bool HeaderWithinBudget(const std::uint8_t* data, std::size_t size)
{
    int width = 0, height = 0, components = 0;
    if (!stbi_info_from_memory(data, LengthOf(size), &width, &height, &components))
        return std::strcmp(stbi_failure_reason(), "too large") != 0;
    return WithinBudget(width, height);
}

bool DecodesOrIsUnknown(const std::uint8_t* data, std::size_t size)
{
    int width = 0, height = 0, components = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, LengthOf(size), &width, &height, &components, 0);
    if (pixels) {
        stbi_image_free(pixels);
        return true;
    }
    return std::strcmp(stbi_failure_reason(), "unknown image type") == 0;
}

} // namespace

bool WorthDecoding(const std::uint8_t* data, std::size_t size)
{
    if (!JpegScansHaveTables(data, size))
        return true; // the library refuses it before any codec sees it
    return BmpWithinBudget(data, size) && PngChunksFit(data, size) && HeaderWithinBudget(data, size) &&
           DecodesOrIsUnknown(data, size);
}

} // namespace vexafuzz
