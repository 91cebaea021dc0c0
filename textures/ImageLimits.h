// The largest image the library lets a codec decode.
//
// A codec allocates the pixels an image's header declares before it reads
// them, and reading past the end of short data costs as much time as reading
// real pixels, so a few bytes claiming a huge image would cost the host
// gigabytes and seconds. Every encoded image whose format the signature table
// knows is measured by its header before any codec sees it
// (textures/ImageScreening.h); cube maps and volumes count every face and
// slice.
#pragma once

#include <cstdint>

// Each side at most this many pixels: the largest texture GL drivers take.
constexpr std::uint64_t kMaxImageSide = 16384;

// At most this many pixels in all (8192 x 8192): decoded RGBA pixels, the
// library's mipmap chain and the engine's copies of them take about 1 GiB
// at this size.
constexpr std::uint64_t kMaxImagePixels = std::uint64_t(1) << 26;

// True when an image of width x height pixels has pixels and is within both
// limits.
inline bool WithinImageLimits(std::uint64_t width, std::uint64_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

// True when width x height pixels in `depth` slices and `faces` faces (a
// cube map has six) are within the limits: each side as above, all pixels
// together within kMaxImagePixels.
inline bool WithinVolumeLimits(std::uint64_t width, std::uint64_t height, std::uint64_t depth, std::uint64_t faces)
{
    if (!WithinImageLimits(width, height) || depth < 1 || depth > kMaxImageSide || faces < 1 ||
        faces > kMaxImagePixels)
        return false;
    const std::uint64_t slices = depth * faces; // at most 2^40: no overflow below
    return width * height <= kMaxImagePixels / slices;
}

// The levels of a full mipmap chain down from the largest side to 1.
inline std::uint64_t FullMipLevels(std::uint64_t largestSide)
{
    std::uint64_t levels = 1;
    for (; largestSide > 1; largestSide /= 2)
        ++levels;
    return levels;
}

// Why an image header is refused, as the engine's exception says it.
constexpr const char* kImageWithoutPixels = "the image header declares no pixels";
constexpr const char* kImageTooLarge = "the image header declares more than 16384 pixels a side or 2^26 pixels";
constexpr const char* kImageCutShort = "the image holds less data than its header declares";
constexpr const char* kImageOverlong = "the image's compressed data holds more pixels than its header declares";
constexpr const char* kImageCorrupt = "the image's compressed data is corrupt";
constexpr const char* kImageTooManyLevels = "the image header declares more mipmap levels than its size has";
constexpr const char* kImageUnsafeLayout = "the image stores its colours in a form the engine's decoder cannot read safely";
constexpr const char* kImageLevelOverlong = "the image declares a level larger than its size and pixel format give it";
constexpr const char* kImagePixelFormatUnknown = "the image's pixel format is not one the engine's decoder reads";
constexpr const char* kImageBlockCompressed =
    "the image's pixels are block-compressed, which the library cannot resize or filter";
constexpr const char* kImageFormatUnsafe = "the engine's decoder of this image format cannot read it safely";

// Null for a declared size within the limits, else why it is refused.
inline const char* DeclaredSizeRefusal(std::uint64_t width, std::uint64_t height)
{
    if (width == 0 || height == 0)
        return kImageWithoutPixels;
    return WithinImageLimits(width, height) ? nullptr : kImageTooLarge;
}

// Null for a declared volume within the limits, else why it is refused.
inline const char* DeclaredVolumeRefusal(std::uint64_t width, std::uint64_t height, std::uint64_t depth,
                                         std::uint64_t faces)
{
    if (width == 0 || height == 0 || depth == 0 || faces == 0)
        return kImageWithoutPixels;
    return WithinVolumeLimits(width, height, depth, faces) ? nullptr : kImageTooLarge;
}
