// Checks that every entry point decoding host bytes refuses an image the way
// it refuses corrupt data, keeps nothing, and leaves the engine drawing.
#pragma once

#include "Engine.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

#include <OgreException.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vexatest {

class ImageRefusalTest : public EngineTest {
protected:
    const CString kName{"finding-texture"};

    void ExpectNoTexture()
    {
        EXPECT_FALSE(CCreateGLTFObj::IsTextureExists(kName));
        CCreateGLTFObj::DestoryTexture(kName);
    }

    // Every entry point that decodes host bytes refuses them and keeps
    // nothing. With a reason, the forms that let decoding errors through
    // must say it.
    void ExpectRefusedByEveryEntryPoint(std::vector<std::uint8_t> bytes, const char* reason = nullptr)
    {
        const auto size = static_cast<unsigned int>(bytes.size());

        unsigned char* levels = nullptr;
        unsigned int total = 7;
        int width = -1, height = -1, format = -1, count = -1;
        // This form lets decoding errors reach the caller.
        ExpectEngineError(reason, [&] {
            CCreateGLTFObj::ImageToMipmap(bytes.data(), size, levels, total, width, height, format, count);
        });
        EXPECT_EQ(total, 0u);
        EXPECT_EQ(levels, nullptr);

        void* image = &total;
        EXPECT_FALSE(CCreateGLTFObj::ImageToMipmap(bytes.data(), size, image));
        EXPECT_EQ(image, &total) << "the output is left as it was";

        EXPECT_FALSE(CCreateGLTFObj::CreateTexture(kName, bytes.data(), size, -1));
        ExpectNoTexture();
        ExpectEngineError(reason, [&] { CCreateGLTFObj::CreateTextureEx(kName, bytes.data(), size); });
        ExpectNoTexture();
        EXPECT_FALSE(CCreateGLTFObj::CreateTextureEx(kName, bytes.data(), size, 1, -1));
        ExpectNoTexture();
    }

    void ExpectTheEngineStillDraws()
    {
        engine().SetBackground(Ogre::ColourValue(0, 0, 1));
        EXPECT_EQ(engine().Render().CountMatching(Ogre::ColourValue(0, 0, 1)), Engine::kWidth * Engine::kHeight);
        engine().SetBackground(Ogre::ColourValue::Black);
    }

private:
    template <class Call>
    static void ExpectEngineError(const char* reason, Call call)
    {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const Ogre::Exception& error) {
            if (reason) {
                EXPECT_NE(error.getDescription().find(reason), std::string::npos) << error.getDescription();
            }
        }
    }
};

} // namespace vexatest
