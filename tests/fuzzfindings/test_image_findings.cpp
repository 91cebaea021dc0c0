// Image bytes that the image targets' fuzzing turned up. Headers that make
// the engine's stb codec hand out an image of zero width or height once
// reached the engine's scaling, which read and wrote outside the (empty)
// pixels and crashed. Each entry point must now refuse them the way it
// refuses corrupt data, and leave the engine working.
#include "Engine.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

#include <OgreException.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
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

class ImageFindings : public vexatest::EngineTest {
protected:
    const CString kName{"finding-texture"};

    void ExpectNoTexture()
    {
        EXPECT_FALSE(CCreateGLTFObj::IsTextureExists(kName));
        CCreateGLTFObj::DestoryTexture(kName);
    }
};

TEST_F(ImageFindings, ImagesWithoutPixelsAreRefusedByEveryEntryPoint)
{
    for (const std::string& text : kZeroSized) {
        SCOPED_TRACE(testing::PrintToString(text));
        Bytes bytes = BytesOf(text);
        const auto size = static_cast<unsigned int>(bytes.size());

        unsigned char* levels = nullptr;
        unsigned int total = 7;
        int width = -1, height = -1, format = -1, count = -1;
        // This form lets decoding errors reach the caller.
        EXPECT_THROW(CCreateGLTFObj::ImageToMipmap(bytes.data(), size, levels, total, width, height, format, count),
                     Ogre::Exception);
        EXPECT_EQ(total, 0u);
        EXPECT_EQ(levels, nullptr);

        void* image = &total;
        EXPECT_FALSE(CCreateGLTFObj::ImageToMipmap(bytes.data(), size, image));
        EXPECT_EQ(image, &total) << "the output is left as it was";

        EXPECT_FALSE(CCreateGLTFObj::CreateTexture(kName, bytes.data(), size, -1));
        ExpectNoTexture();
        EXPECT_THROW(CCreateGLTFObj::CreateTextureEx(kName, bytes.data(), size), Ogre::Exception);
        ExpectNoTexture();
        EXPECT_FALSE(CCreateGLTFObj::CreateTextureEx(kName, bytes.data(), size, 1, -1));
        ExpectNoTexture();
    }
    // The engine still draws.
    engine().SetBackground(Ogre::ColourValue(0, 0, 1));
    EXPECT_EQ(engine().Render().CountMatching(Ogre::ColourValue(0, 0, 1)), vexatest::Engine::kWidth * vexatest::Engine::kHeight);
    engine().SetBackground(Ogre::ColourValue::Black);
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
