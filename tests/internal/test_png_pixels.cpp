// PNGs the library decodes from the rows its check inflated must come out
// exactly as the engine's stb codec decodes them: same size, format and
// bytes, for every filter type, sample layout and awkward width.
#include "Engine.h"

#include "textures/ImageDecoding.h"

#include <OgreDataStream.h>
#include <OgreException.h>
#include <OgreImage.h>

#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using vexatest::EngineTest;
using Bytes = std::vector<unsigned char>;

// Writes the highest byte first, as PNG stores its numbers: 300 becomes 0, 0, 1, 44.
void PutBig32(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

// The length counts the body alone, while the checksum covers the type and the body. That is why
// the two are joined before crc32 runs.
void PutChunk(Bytes& png, const char* type, const Bytes& body)
{
    PutBig32(png, static_cast<std::uint32_t>(body.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    png.insert(png.end(), typed.begin(), typed.end());
    PutBig32(png, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// The value a PNG filter predicts for a byte from its neighbours. The sums are done in int, so 200
// and 100 average to 150 without wrapping. Type 4 picks the neighbour closest to left + above -
// aboveLeft, with ties going to left and then above; for 10, 20 and 15 the estimate is 15, so
// aboveLeft wins.
int Predict(int filter, int left, int above, int aboveLeft)
{
    switch (filter) {
    case 1: return left;
    case 2: return above;
    case 3: return (left + above) / 2;
    case 4: {
        const int p = left + above - aboveLeft;
        const int pa = std::abs(p - left), pb = std::abs(p - above), pc = std::abs(p - aboveLeft);
        return pa <= pb && pa <= pc ? left : pb <= pc ? above : aboveLeft;
    }
    default: return 0;
    }
}

// The channel count must fit the colour type, as MakePng sizes the rows by one and writes the
// other into the header.
struct PngCase {
    const char* what;
    std::uint32_t width, height;
    int colourType; // 0 grey, 2 RGB, 4 grey-alpha, 6 RGBA
    int channels;
    bool transparencyChunk; // left to the codec
};

// Rows of noise, row y filtered with type y % 5 (so that every
// type follows every other), the data split over two IDAT chunks and an
// ancillary chunk between them.
Bytes MakePng(const PngCase& c)
{
    const std::size_t stride = c.width * static_cast<std::size_t>(c.channels);
    std::vector<Bytes> rows(c.height, Bytes(stride));
    // A fixed seed makes the same pixels on every run, so a failure can be repeated.
    std::uint32_t noise = 12345;
    for (Bytes& row : rows)
        for (unsigned char& sample : row) {
            noise = noise * 1103515245u + 12345u;
            sample = static_cast<unsigned char>(noise >> 16);
        }
    Bytes filtered;
    for (std::uint32_t y = 0; y < c.height; ++y) {
        const int filter = static_cast<int>(y % 5);
        filtered.push_back(static_cast<unsigned char>(filter));
        for (std::size_t i = 0; i < stride; ++i) {
            const std::size_t n = static_cast<std::size_t>(c.channels);
            // The left neighbour is one whole pixel back, that is the same channel of the previous
            // pixel. Neighbours outside the image count as 0. All are taken from the unfiltered
            // rows, which is what a decoder has rebuilt by then.
            const int left = i >= n ? rows[y][i - n] : 0;
            const int above = y > 0 ? rows[y - 1][i] : 0;
            const int aboveLeft = y > 0 && i >= n ? rows[y - 1][i - n] : 0;
            // The difference wraps at 256: a sample of 5 predicted as 10 is stored as 251, and
            // adding 10 back gives 5.
            filtered.push_back(static_cast<unsigned char>(rows[y][i] - Predict(filter, left, above, aboveLeft)));
        }
    }
    // packedSize goes in as the room available and comes out as the bytes used, so the buffer is
    // trimmed afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), 6);
    packed.resize(packedSize);

    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    PutBig32(header, c.width);
    PutBig32(header, c.height);
    // Eight bits a sample and the colour type, then zeros for compression, filter method and
    // interlacing, which completes the 13 header bytes.
    header.insert(header.end(), {8, static_cast<unsigned char>(c.colourType), 0, 0, 0});
    PutChunk(png, "IHDR", header);
    if (c.transparencyChunk)
        PutChunk(png, "tRNS", c.colourType == 0 ? Bytes{0, 37} : Bytes{0, 37, 0, 74, 0, 111});
    // One zlib stream is cut in the middle, so neither part can be inflated without the other.
    const std::size_t half = packed.size() / 2;
    PutChunk(png, "IDAT", Bytes(packed.begin(), packed.begin() + half));
    PutChunk(png, "tEXt", Bytes{'a', 0, 'b'});
    PutChunk(png, "IDAT", Bytes(packed.begin() + half, packed.end()));
    PutChunk(png, "IEND", {});
    return png;
}

// Every decode gets a new stream, because reading moves the position of the one it is given.
Ogre::DataStreamPtr StreamOf(const Bytes& png)
{
    return CopyIntoStream(png.data(), static_cast<unsigned int>(png.size()));
}

using PngPixelsTest = EngineTest;

TEST_F(PngPixelsTest, DecodesAsTheEnginesCodecDoes)
{
    // Heights of five or more go through all the filter types. The odd widths give row lengths
    // such as 31 * 3 = 93 bytes, and the last two cases carry a transparency chunk.
    const PngCase cases[] = {
        {"grey", 33, 17, 0, 1, false},
        {"grey and alpha", 5, 11, 4, 2, false},
        {"rgb", 31, 12, 2, 3, false},
        {"rgba", 64, 10, 6, 4, false},
        {"one pixel", 1, 1, 6, 4, false},
        {"one column", 1, 9, 2, 3, false},
        {"one row", 70, 1, 0, 1, false},
        {"rgb with a transparent colour", 9, 7, 2, 3, true},
        {"grey with a transparent level", 9, 7, 0, 1, true},
    };
    for (const PngCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes png = MakePng(c);
        // The engine's result is the yardstick. The library's normal path and its path through a
        // named codec are both held to it.
        Ogre::Image byEngine;
        byEngine.load(StreamOf(png), "png");
        Ogre::Image byLibrary;
        DecodeImage(StreamOf(png), byLibrary);
        Ogre::Image withCodec;
        DecodeWith(*FindImageCodec(StreamOf(png)), StreamOf(png), withCodec);

        for (const Ogre::Image* image : {&byLibrary, &withCodec}) {
            ASSERT_EQ(image->getWidth(), byEngine.getWidth());
            ASSERT_EQ(image->getHeight(), byEngine.getHeight());
            ASSERT_EQ(image->getFormat(), byEngine.getFormat());
            ASSERT_EQ(image->getNumMipmaps(), byEngine.getNumMipmaps());
            // Sizes are asserted before the bytes are read, so a mismatch ends the test instead of
            // comparing buffers of different layout.
            ASSERT_EQ(image->getSize(), byEngine.getSize());
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(image->getData()), image->getSize()),
                      std::string(reinterpret_cast<const char*>(byEngine.getData()), byEngine.getSize()));
        }
    }
}

// Only the engine's own exceptions count as a refusal to decode; any other kind would reach the
// test and fail it.
bool EngineDecodes(const Bytes& png)
{
    try {
        Ogre::Image image;
        image.load(StreamOf(png), "png");
        return true;
    } catch (const Ogre::Exception&) {
        return false;
    }
}

bool LibraryDecodes(const Bytes& png)
{
    try {
        Ogre::Image image;
        DecodeImage(StreamOf(png), image);
        return true;
    } catch (const Ogre::Exception&) {
        return false;
    }
}

// Takes the header body and the filtered rows as they are, which lets a test put invalid values
// into an otherwise well-formed file.
Bytes PngOf(const Bytes& header, const Bytes& filtered)
{
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), 6);
    packed.resize(packedSize);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

// What the library cannot decode itself is the codec's to judge: an
// unknown filter type, and a header chunk too short for its fields (whose
// fields must not be read at all: the fuzzer's find, which read past the
// data).
TEST_F(PngPixelsTest, ImagesItCannotDecodeAreLeftToTheCodec)
{
    Bytes header;
    PutBig32(header, 1);
    PutBig32(header, 1);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    // One RGBA pixel: a filter byte of 5, one past the last defined type, and then its four
    // samples.
    const Bytes unknownFilter = PngOf(header, {5, 1, 2, 3, 4});
    EXPECT_FALSE(EngineDecodes(unknownFilter));
    EXPECT_EQ(LibraryDecodes(unknownFilter), EngineDecodes(unknownFilter));

    // The IHDR chunk declares a length of 0 and the data ends after its checksum field, 20 bytes
    // in all. The test asks for the same verdict from both decoders and does not say which.
    const Bytes shortHeader = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 0, 'I', 'H',
                               'D', 'R', 0, 0, 0, 0};
    EXPECT_EQ(LibraryDecodes(shortHeader), EngineDecodes(shortHeader));
}

} // namespace
