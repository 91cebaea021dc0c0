// Image bytes that the image targets' fuzzing turned up, each of which once
// crashed the process inside the engine:
// - headers that make the engine's stb codec hand out an image of zero width
//   or height reached the engine's scaling, which read and wrote outside the
//   (empty) pixels;
// - JPEGs whose scans name a Huffman table no DHT segment defines made the
//   stb codec decode with uninitialised tables, which stopped the process on
//   an assertion or read far outside its buffers.
// Each entry point must now refuse them the way it refuses corrupt data, and
// leave the engine working.
#include "ImageRefusalKit.h"
#include "../textures/TextureTestSupport.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

#include <OgreException.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// PGM and PPM headers without a single pixel row or column.
const std::string kZeroSized[] = {"P5 3 0 255\n", "P5 0 3 255\n", "P6 4 0 255\n",
                                  // The fuzzer's own find: a height read as 0 from a broken header.
                                  std::string("P5 3\x10" "1  25%\n\x80#?RGBE\xf0", 20)};

using ImageFindings = vexatest::ImageRefusalTest;

TEST_F(ImageFindings, ImagesWithoutPixelsAreRefusedByEveryEntryPoint)
{
    for (const std::string& text : kZeroSized) {
        SCOPED_TRACE(testing::PrintToString(text));
        ExpectRefusedByEveryEntryPoint(BytesOf(text));
    }
    ExpectTheEngineStillDraws();
}

// The first scan's first component names AC table slot 3, which no DHT defines.
Bytes ScanWithUndefinedTable()
{
    Bytes jpeg = texturetest::JpegFixture();
    const std::size_t scan = texturetest::FirstJpegSegment(jpeg, texturetest::kStartOfScan);
    jpeg.at(scan + 6) = static_cast<std::uint8_t>((jpeg.at(scan + 6) & 0xF0) | 3);
    return jpeg;
}

// As ScanWithUndefinedTable, with a stray byte before the frame header:
// the decoder steps over it to the next marker.
Bytes StrayByteBeforeTheFrame()
{
    Bytes jpeg = ScanWithUndefinedTable();
    jpeg.insert(jpeg.begin() + texturetest::FirstJpegSegment(jpeg, 0xC0), 0x02);
    return jpeg;
}

// The first table claims 250 more 16-bit codes: more symbols than a table holds.
Bytes TableOfTooManySymbols()
{
    Bytes jpeg = texturetest::JpegFixture();
    const std::size_t table = texturetest::FirstJpegSegment(jpeg, texturetest::kHuffmanTables);
    jpeg.at(table + 4 + 16) = static_cast<std::uint8_t>(jpeg.at(table + 4 + 16) + 250);
    return jpeg;
}

TEST_F(ImageFindings, JpegsWhoseScansLackTheirHuffmanTablesAreRefusedByEveryEntryPoint)
{
    ASSERT_LT(texturetest::FirstJpegSegment(texturetest::JpegFixture(), texturetest::kStartOfScan), texturetest::JpegFixture().size());
    const std::pair<const char*, Bytes> cases[] = {
        {"a scan naming an undefined table", ScanWithUndefinedTable()},
        {"the same behind a stray byte", StrayByteBeforeTheFrame()},
        {"no DHT segment at all", texturetest::JpegWithoutHuffmanTables()},
        {"a table of more than 256 symbols", TableOfTooManySymbols()},
    };
    for (const auto& [what, jpeg] : cases) {
        SCOPED_TRACE(what);
        ExpectRefusedByEveryEntryPoint(jpeg);
    }
    ExpectTheEngineStillDraws();
}

// Progressive encoders name table 0 of the class a scan does not decode
// without defining it: such files still decode, as baseline ones do.
TEST_F(ImageFindings, BaselineAndProgressiveJpegsStillDecode)
{
    const std::string progressive = std::string(VEXA_TEST_DATA_DIR) + "/textures/quadrants-300x200-progressive.jpg";
    for (const std::string& path : {texturetest::JpegFixturePath(), progressive}) {
        SCOPED_TRACE(path);
        Bytes jpeg = texturetest::ReadFile(path);
        ASSERT_FALSE(jpeg.empty());
        void* decoded = nullptr;
        ASSERT_TRUE(CCreateGLTFObj::ImageToMipmap(jpeg.data(), static_cast<unsigned int>(jpeg.size()), decoded));
        const auto* image = static_cast<Ogre::Image*>(decoded);
        EXPECT_EQ(image->getWidth(), 300u);
        EXPECT_EQ(image->getHeight(), 200u);
        const Ogre::ColourValue corner = image->getColourAt(10, 10, 0);
        EXPECT_NEAR(corner.r, texturetest::kTopLeft.r, 0.1f);
        EXPECT_NEAR(corner.g, texturetest::kTopLeft.g, 0.1f);
        CCreateGLTFObj::DestoryImage(decoded);

        EXPECT_TRUE(CCreateGLTFObj::CreateTexture(kName, jpeg.data(), static_cast<unsigned int>(jpeg.size()), -1));
        EXPECT_TRUE(CCreateGLTFObj::IsTextureExists(kName));
        CCreateGLTFObj::DestoryTexture(kName);
    }
}

TEST_F(ImageFindings, ImageScaleRefusesAnImageWithoutPixels)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vexa-image-findings";
    std::filesystem::create_directories(folder);
    const std::string source = (folder / "empty.pgm").string();
    const std::string destination = (folder / "out.png").string();
    std::ofstream(source, std::ios::binary) << kZeroSized[0];
    testing::internal::CaptureStderr();
    EXPECT_FALSE(CCreateGLTFObj::ImageScale(CString(source.c_str()), CString(destination.c_str()), 16));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "VX : " + source);
    EXPECT_FALSE(std::filesystem::exists(destination));
    std::filesystem::remove_all(folder);
}

} // namespace
