/*
 * Encodes an RGB picture in memory with OGRE's image codecs, then writes the bytes to disk.
 */
#include "PngFile.h"

#include "ExitCodes.h"

#include <OgreDataStream.h>
#include <OgreException.h>
#include <OgreImage.h>

#include <cstdio>
#include <fstream>

namespace viewer {

void WritePng(const std::string& path, const std::vector<std::uint8_t>& rgb, int width, int height)
{
    // Encoding finishes before the file is opened, so an encoding failure leaves an existing
    // picture untouched.
    Ogre::DataStreamPtr encoded;
    try {
        Ogre::Image image;
        // The image wraps the caller's pixels without copying, hence the cast; rgb must hold width
        // x height x 3 bytes.
        image.loadDynamicImage(const_cast<std::uint8_t*>(rgb.data()), static_cast<Ogre::uint32>(width),
                               static_cast<Ogre::uint32>(height), 1, Ogre::PF_BYTE_RGB);
        encoded = image.encode("png");
    } catch (const Ogre::Exception& e) {
        throw ViewerError(kExitOutput, "cannot encode the picture as PNG: " + e.getDescription());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw ViewerError(kExitOutput, path + ": cannot write the picture");
    std::vector<char> bytes(encoded->size());
    encoded->read(bytes.data(), bytes.size());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes, so a full disk may show only now; the partial file is then removed.
    out.close();
    if (!out) {
        std::remove(path.c_str());
        throw ViewerError(kExitOutput, path + ": cannot write the picture");
    }
}

} // namespace viewer
