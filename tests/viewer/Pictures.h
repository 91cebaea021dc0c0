// The viewer's pictures as the tests read them: PNG files loaded through the
// engine's codecs, compared with reference pictures within the tolerance
// that software rendering on different machines needs, and looked at pixel
// by pixel.
#pragma once

#include "ViewerRun.h"

#include <OgreDataStream.h>
#include <OgreImage.h>
#include <OgrePixelFormat.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace viewertest {

// A pixel counts as different beyond this channel step, and a picture may
// have a few of them.
constexpr int kChannelTolerance = 24;
constexpr double kDifferingShare = 0.005;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    // The pixel at (x, y), top row first.
    std::array<int, 3> At(int x, int y) const
    {
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {rgb[at], rgb[at + 1], rgb[at + 2]};
    }
};

inline bool LoadPng(const std::string& path, Picture& picture)
{
    const std::string bytes = Slurp(path);
    if (bytes.empty())
        return false;
    Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(const_cast<char*>(bytes.data()), bytes.size(), false, true));
    Ogre::Image image;
    image.load(stream, "png");
    picture.width = static_cast<int>(image.getWidth());
    picture.height = static_cast<int>(image.getHeight());
    picture.rgb.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3);
    Ogre::PixelBox target(image.getWidth(), image.getHeight(), 1, Ogre::PF_BYTE_RGB, picture.rgb.data());
    Ogre::PixelUtil::bulkPixelConversion(image.getPixelBox(), target);
    return true;
}

// The share of pixels that differ beyond the tolerance.
inline double DifferingShare(const Picture& a, const Picture& b)
{
    size_t differing = 0;
    for (size_t p = 0; p < a.rgb.size(); p += 3) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(a.rgb[p + c]) - int(b.rgb[p + c])));
        differing += worst > kChannelTolerance ? 1 : 0;
    }
    return double(differing) / double(a.rgb.size() / 3);
}

// The brightest pixel (by the sum of its channels) within a disc of the picture.
inline int BrightestIn(const Picture& p, int cx, int cy, int radius)
{
    int best = 0;
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius || x < 0 || y < 0 || x >= p.width ||
                y >= p.height)
                continue;
            const std::array<int, 3> rgb = p.At(x, y);
            best = std::max(best, rgb[0] + rgb[1] + rgb[2]);
        }
    return best;
}

inline bool IsBackground(const std::array<int, 3>& pixel, const std::array<int, 3>& background)
{
    return std::abs(pixel[0] - background[0]) + std::abs(pixel[1] - background[1]) +
               std::abs(pixel[2] - background[2]) <= 12;
}

// Pixels that are not the background colour.
inline size_t ForegroundPixels(const Picture& p, const std::array<int, 3>& background)
{
    size_t count = 0;
    for (size_t i = 0; i < p.rgb.size(); i += 3)
        count += IsBackground({p.rgb[i], p.rgb[i + 1], p.rgb[i + 2]}, background) ? 0 : 1;
    return count;
}

// Pixels within `tolerance` of `colour` in every channel.
inline size_t PixelsNear(const Picture& p, const std::array<int, 3>& colour, int tolerance)
{
    size_t count = 0;
    for (size_t i = 0; i < p.rgb.size(); i += 3) {
        bool near = true;
        for (size_t c = 0; c < 3; ++c)
            near = near && std::abs(int(p.rgb[i + c]) - colour[c]) <= tolerance;
        count += near ? 1 : 0;
    }
    return count;
}

// Compares `actualPath` with `reference` (a path); with VEXA_UPDATE_GOLDEN=1
// the rendering becomes the reference instead. A differing rendering is
// kept as NAME.actual in the test's folder for a look.
inline void ExpectMatchesReference(const std::string& actualPath, const std::string& reference)
{
    const std::string name = std::filesystem::path(reference).filename().string();
    const char* update = std::getenv("VEXA_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::filesystem::copy_file(actualPath, reference, std::filesystem::copy_options::overwrite_existing);
        return;
    }
    Picture actual, expected;
    ASSERT_TRUE(LoadPng(actualPath, actual)) << name;
    ASSERT_TRUE(LoadPng(reference, expected)) << "no reference " << reference << " (VEXA_UPDATE_GOLDEN=1 writes it)";
    ASSERT_EQ(actual.width, expected.width) << name;
    ASSERT_EQ(actual.height, expected.height) << name;
    const double share = DifferingShare(actual, expected);
    if (share > kDifferingShare)
        std::filesystem::copy_file(actualPath, name + ".actual", std::filesystem::copy_options::overwrite_existing);
    EXPECT_LE(share, kDifferingShare) << name << " differs from its reference; the rendering is in " << name
                                      << ".actual of the test's folder";
}

} // namespace viewertest
