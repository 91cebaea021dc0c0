/*
 * Fills an RGBA image with gradients plus noise and encodes it to PNG in memory.
 */
#include "BenchImages.h"

#include <OgreDataStream.h>
#include <OgreImage.h>

#include <random>

namespace vexabench {

std::vector<std::uint8_t> MakePng(int width, int height)
{
    Ogre::Image image(Ogre::PF_BYTE_RGBA, width, height);
    // The fixed seed gives the same pixels for the same size on every call.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(0, 15);
    for (int y = 0; y < height; ++y) {
        Ogre::uchar* row = image.getData(0, y);
        for (int x = 0; x < width; ++x) {
            // The mask wraps sums above 255: at width 512, x = 511 gives 254, and noise 15 makes
            // 269, stored as 13.
            row[4 * x + 0] = static_cast<Ogre::uchar>((x * 255 / width + noise(random)) & 0xFF);
            row[4 * x + 1] = static_cast<Ogre::uchar>((y * 255 / height + noise(random)) & 0xFF);
            row[4 * x + 2] = static_cast<Ogre::uchar>(((x + y) * 127 / (width + height) + noise(random)) & 0xFF);
            row[4 * x + 3] = 255;
        }
    }
    Ogre::DataStreamPtr encoded = image.encode("png");
    std::vector<std::uint8_t> bytes(encoded->size());
    encoded->read(bytes.data(), bytes.size());
    return bytes;
}

} // namespace vexabench
