// Decoding an encoded image into a level buffer: power-of-two levels, largest
// first, back to back, in a block the caller frees with array delete.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "textures/ImageDecoding.h"
#include "textures/MipChain.h"
#include "textures/NearestPowerOfTwo.h"
#include "textures/ResizeLimit.h"

#include <OgreImage.h>

#include <algorithm>
#include <cstdint>
#include <vector>

bool CCreateGLTFObj::ImageToMipmap(void* data, unsigned int size, unsigned char*& levels, unsigned int& totalSize,
                                   int& width, int& height, int& format, int& levelCount)
{
    totalSize = 0;
    if (!data)
        return false;

    // Decoding and resizing are not guarded: their exceptions reach the host.
    // The levels are gathered in scoped blocks, so nothing leaks on that path.
    Ogre::Image image;
    DecodeImage(CopyIntoStream(data, size), image);
    int w = NearestPowerOfTwo(static_cast<int>(image.getWidth()));
    int h = NearestPowerOfTwo(static_cast<int>(image.getHeight()));
    if (!FitsEngineResize(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h)))
        return false;
    width = w;
    height = h;
    format = static_cast<int>(image.getFormat());

    const int count = LibraryMipCount(image.getWidth(), image.getHeight());
    std::vector<std::vector<unsigned char>> blocks;
    for (int level = 1; level <= count; ++level) {
        levelCount = level;
        // Each level is resized from the one made just before.
        image.resize(static_cast<Ogre::ushort>(w), static_cast<Ogre::ushort>(h), Ogre::Image::FILTER_BILINEAR);
        blocks.emplace_back(image.getData(), image.getData() + image.getSize());
        totalSize += static_cast<unsigned int>(image.getSize());
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
    }

    levels = new unsigned char[totalSize];
    unsigned char* at = levels;
    for (const std::vector<unsigned char>& block : blocks)
        at = std::copy(block.begin(), block.end(), at);
    return true;
}
