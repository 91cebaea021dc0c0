#include "InputScreen.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstring>

namespace vexafuzz {

namespace {

int LengthOf(std::size_t size)
{
    return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

// True unless the header declares more pixels than the budget. stb_image
// 2.27 refuses sizes beyond 2^24 outright ("too large"), which the engine's
// older copy would still try to decode.
bool WithinPixelBudget(const std::uint8_t* data, std::size_t size)
{
    int width = 0, height = 0, components = 0;
    if (!stbi_info_from_memory(data, LengthOf(size), &width, &height, &components))
        return std::strcmp(stbi_failure_reason(), "too large") != 0;
    const auto w = static_cast<std::uint64_t>(width < 0 ? 0 : width);
    const auto h = static_cast<std::uint64_t>(height < 0 ? 0 : height);
    return w * h <= kPixelBudget;
}

std::uint32_t Little32(const std::uint8_t* at)
{
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// stb_image 2.27 reads fewer BMP headers than the engine's 2.23 does, so the
// size of a BMP is taken from its header directly (width and height at bytes
// 18 and 22, a negative height meaning top-down rows).
bool BmpWithinPixelBudget(const std::uint8_t* data, std::size_t size)
{
    if (size < 26 || data[0] != 'B' || data[1] != 'M')
        return true;
    const auto width = static_cast<std::int32_t>(Little32(data + 18));
    const auto height = static_cast<std::int32_t>(Little32(data + 22));
    const auto w = static_cast<std::uint64_t>(width < 0 ? -static_cast<std::int64_t>(width) : width);
    const auto h = static_cast<std::uint64_t>(height < 0 ? -static_cast<std::int64_t>(height) : height);
    return w * h <= kPixelBudget;
}

bool IsJpeg(const std::uint8_t* data, std::size_t size)
{
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool DecodableJpeg(const std::uint8_t* data, std::size_t size)
{
    int width = 0, height = 0, components = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, LengthOf(size), &width, &height, &components, 0);
    stbi_image_free(pixels);
    return pixels != nullptr;
}

} // namespace

bool WorthDecoding(const std::uint8_t* data, std::size_t size)
{
    if (!WithinPixelBudget(data, size) || !BmpWithinPixelBudget(data, size))
        return false;
    return !IsJpeg(data, size) || DecodableJpeg(data, size);
}

} // namespace vexafuzz
