// Images and encoded bytes made in the tests with the engine's own codecs,
// and reading a texture's levels back from the render system.
#pragma once

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

#include <OgreCodec.h>
#include <OgreDataStream.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreImage.h>
#include <OgreTexture.h>
#include <OgreTextureManager.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace texturetest {

using Bytes = std::vector<std::uint8_t>;

const Ogre::ColourValue kTopLeft(1, 0, 0);
const Ogre::ColourValue kTopRight(0, 1, 0);
const Ogre::ColourValue kBottomLeft(0, 0, 1);
const Ogre::ColourValue kBottomRight(1, 1, 0);

inline bool WithFreeImage()
{
    const char* flag = std::getenv("VEXA_TEST_FREEIMAGE");
    return flag && *flag == '1';
}

// Four quadrants of distinct colours; a single quadrant's colour below 2 x 2.
inline Ogre::Image Quadrants(Ogre::uint32 width, Ogre::uint32 height, Ogre::PixelFormat format = Ogre::PF_BYTE_RGBA)
{
    Ogre::Image image;
    image.create(format, width, height);
    for (Ogre::uint32 y = 0; y < height; ++y)
        for (Ogre::uint32 x = 0; x < width; ++x) {
            const bool right = 2 * x >= width && width > 1;
            const bool bottom = 2 * y >= height && height > 1;
            const Ogre::ColourValue& colour =
                bottom ? (right ? kBottomRight : kBottomLeft) : (right ? kTopRight : kTopLeft);
            image.setColourAt(colour, x, y, 0);
        }
    return image;
}

inline Bytes StreamBytes(const Ogre::DataStreamPtr& stream)
{
    Bytes bytes(stream->size());
    stream->seek(0);
    stream->read(bytes.data(), bytes.size());
    return bytes;
}

inline Bytes EncodePng(const Ogre::Image& image)
{
    return StreamBytes(const_cast<Ogre::Image&>(image).encode("png"));
}

// JPEG bytes written by whichever loaded codec writes JPEG (FreeImage's does;
// the stb codec writes only PNG), or empty.
inline Bytes EncodeJpegWithEngine(const Ogre::Image& image)
{
    for (const char* type : {"jpg", "jpeg", "jpe", "jif"}) {
        if (!Ogre::Codec::isCodecRegistered(type))
            continue;
        try {
            return StreamBytes(const_cast<Ogre::Image&>(image).encode(type));
        } catch (const Ogre::Exception&) {
        }
    }
    return Bytes();
}

inline Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Where the engine cannot write JPEG, a file it wrote with FreeImage from
// Quadrants(300, 200, PF_BYTE_RGB) at its default quality stands in.
inline std::string JpegFixturePath()
{
    return std::string(VEXA_TEST_DATA_DIR) + "/textures/quadrants-300x200.jpg";
}

inline Bytes QuadrantsJpeg300x200()
{
    Bytes bytes = EncodeJpegWithEngine(Quadrants(300, 200, Ogre::PF_BYTE_RGB));
    return bytes.empty() ? ReadFile(JpegFixturePath()) : bytes;
}

inline Bytes JpegFixture()
{
    return ReadFile(JpegFixturePath());
}

constexpr unsigned char kHuffmanTables = 0xC4, kStartOfScan = 0xDA;

// The offset of a JPEG's first segment with the given marker before the
// first scan's coded data, at its 0xFF; the size when there is none.
inline std::size_t FirstJpegSegment(const Bytes& jpeg, unsigned char marker)
{
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != marker) {
        if (jpeg[at + 1] == kStartOfScan)
            return jpeg.size();
        at += 2 + (std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    }
    return at + 4 <= jpeg.size() && jpeg[at] == 0xFF ? at : jpeg.size();
}

// The JPEG fixture without its DHT segments, as Motion-JPEG frames come:
// decoders that can are to use the standard tables.
inline Bytes JpegWithoutHuffmanTables()
{
    Bytes jpeg = JpegFixture();
    for (std::size_t at = FirstJpegSegment(jpeg, kHuffmanTables); at < jpeg.size();
         at = FirstJpegSegment(jpeg, kHuffmanTables))
        jpeg.erase(jpeg.begin() + at, jpeg.begin() + at + 2 + (std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3]));
    return jpeg;
}

// Uncompressed true-colour TGA, top row first.
inline Bytes EncodeTga(const Ogre::Image& image)
{
    const Ogre::uint32 w = image.getWidth(), h = image.getHeight();
    Bytes bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = w & 0xFF, bytes[13] = (w >> 8) & 0xFF;
    bytes[14] = h & 0xFF, bytes[15] = (h >> 8) & 0xFF;
    bytes[16] = 24;
    bytes[17] = 0x20; // origin at the top left
    for (Ogre::uint32 y = 0; y < h; ++y)
        for (Ogre::uint32 x = 0; x < w; ++x) {
            const Ogre::ColourValue c = image.getColourAt(x, y, 0);
            bytes.push_back(static_cast<std::uint8_t>(c.b * 255 + 0.5f));
            bytes.push_back(static_cast<std::uint8_t>(c.g * 255 + 0.5f));
            bytes.push_back(static_cast<std::uint8_t>(c.r * 255 + 0.5f));
        }
    return bytes;
}

inline void PutLittleEndian(Bytes& bytes, std::size_t at, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// 24-bit BMP, bottom row first, rows padded to four bytes.
inline Bytes EncodeBmp(const Ogre::Image& image)
{
    const Ogre::uint32 w = image.getWidth(), h = image.getHeight();
    const std::uint32_t stride = (w * 3 + 3) / 4 * 4;
    Bytes bytes(54 + stride * h, 0);
    bytes[0] = 'B', bytes[1] = 'M';
    PutLittleEndian(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    PutLittleEndian(bytes, 10, 54, 4);
    PutLittleEndian(bytes, 14, 40, 4);
    PutLittleEndian(bytes, 18, w, 4);
    PutLittleEndian(bytes, 22, h, 4);
    PutLittleEndian(bytes, 26, 1, 2);
    PutLittleEndian(bytes, 28, 24, 2);
    for (Ogre::uint32 y = 0; y < h; ++y)
        for (Ogre::uint32 x = 0; x < w; ++x) {
            const Ogre::ColourValue c = image.getColourAt(x, h - 1 - y, 0);
            std::uint8_t* at = &bytes[54 + y * stride + x * 3];
            at[0] = static_cast<std::uint8_t>(c.b * 255 + 0.5f);
            at[1] = static_cast<std::uint8_t>(c.g * 255 + 0.5f);
            at[2] = static_cast<std::uint8_t>(c.r * 255 + 0.5f);
        }
    return bytes;
}

// Binary portable pixmap.
inline Bytes EncodePpm(const Ogre::Image& image)
{
    const Ogre::uint32 w = image.getWidth(), h = image.getHeight();
    const std::string header = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    Bytes bytes(header.begin(), header.end());
    for (Ogre::uint32 y = 0; y < h; ++y)
        for (Ogre::uint32 x = 0; x < w; ++x) {
            const Ogre::ColourValue c = image.getColourAt(x, y, 0);
            bytes.push_back(static_cast<std::uint8_t>(c.r * 255 + 0.5f));
            bytes.push_back(static_cast<std::uint8_t>(c.g * 255 + 0.5f));
            bytes.push_back(static_cast<std::uint8_t>(c.b * 255 + 0.5f));
        }
    return bytes;
}

inline Ogre::TexturePtr FindTexture(const char* name)
{
    return Ogre::TextureManager::getSingleton().getByName(name);
}

// One level of a texture as the render system holds it.
inline Ogre::Image ReadLevel(const Ogre::TexturePtr& texture, size_t level)
{
    const Ogre::HardwarePixelBufferSharedPtr& buffer = texture->getBuffer(0, level);
    Ogre::Image image;
    image.create(Ogre::PF_BYTE_RGBA, buffer->getWidth(), buffer->getHeight());
    buffer->blitToMemory(image.getPixelBox());
    return image;
}

inline bool Near(const Ogre::ColourValue& a, const Ogre::ColourValue& b, float tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The colour at the centre of each quadrant matches the pattern.
inline ::testing::AssertionResult ShowsQuadrants(const Ogre::Image& image, float tolerance = 0.05f)
{
    const size_t w = image.getWidth(), h = image.getHeight();
    struct Probe {
        size_t x, y;
        Ogre::ColourValue expected;
    } probes[] = {
        {w / 4, h / 4, kTopLeft},
        {w - 1 - w / 4, h / 4, kTopRight},
        {w / 4, h - 1 - h / 4, kBottomLeft},
        {w - 1 - w / 4, h - 1 - h / 4, kBottomRight},
    };
    for (const Probe& p : probes) {
        const Ogre::ColourValue seen = image.getColourAt(p.x, p.y, 0);
        if (!Near(seen, p.expected, tolerance))
            return ::testing::AssertionFailure() << "pixel (" << p.x << ", " << p.y << ") of " << w << " x " << h
                                                 << " is " << seen << ", expected " << p.expected;
    }
    return ::testing::AssertionSuccess();
}

// Removes a texture the test made, whatever happened.
struct TextureName {
    explicit TextureName(const char* text) : name(text) {}
    ~TextureName() { CCreateGLTFObj::DestoryTexture(name); }
    operator const CString&() const { return name; }
    const char* c_str() const { return name.GetString(); }
    CString name;
};

} // namespace texturetest
