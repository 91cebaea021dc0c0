// Writes the image targets' seed corpus (fuzz/corpus/fuzz_image/, shared by
// fuzz_texture): tiny images in every format the engine's codecs read,
// encoded by OGRE's FreeImage codec, plus the text-headed formats written
// by hand. Build with the fuzz targets (target fuzz_image_seeds) and run
//   fuzz_image_seeds <output folder>
// The output is committed; run it again only to change the seeds.
#include <OgreCodec.h>
#include <OgreDataStream.h>
#include <OgreImage.h>
#include <OgreLogManager.h>
#include <OgreRoot.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

Ogre::Image Gradient(Ogre::PixelFormat format, Ogre::uint32 width, Ogre::uint32 height)
{
    Ogre::Image image;
    image.create(format, width, height);
    for (Ogre::uint32 y = 0; y < height; ++y)
        for (Ogre::uint32 x = 0; x < width; ++x)
            image.setColourAt(Ogre::ColourValue(float(x) / width, float(y) / height, 0.5f, 0.75f), x, y, 0);
    return image;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
    std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
}

void Encode(const std::string& folder, const std::string& name, Ogre::Image image, const std::string& type)
{
    try {
        Ogre::DataStreamPtr stream = image.encode(type);
        WriteBytes(folder + "/" + name, stream->getAsString());
    } catch (const Ogre::Exception& e) {
        std::printf("%s: not written (%s)\n", name.c_str(), e.getDescription().c_str());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    auto* logs = new Ogre::LogManager();
    logs->createLog("seeds.log", true, false, true);
    auto* root = new Ogre::Root("", "", "");
    root->loadPlugin(std::string(VEXA_OGRE_PLUGIN_DIR) + "/Codec_FreeImage");

    Encode(folder, "rgba-5x3.png", Gradient(Ogre::PF_BYTE_RGBA, 5, 3), "png");
    Encode(folder, "grey-1x1.png", Gradient(Ogre::PF_L8, 1, 1), "png");
    Encode(folder, "rgb-16x4.png", Gradient(Ogre::PF_BYTE_RGB, 16, 4), "png");
    Encode(folder, "rgb-9x7.jpg", Gradient(Ogre::PF_BYTE_RGB, 9, 7), "jpg");
    Encode(folder, "grey-8x8.jpg", Gradient(Ogre::PF_L8, 8, 8), "jpg");
    Encode(folder, "rgb-4x4.bmp", Gradient(Ogre::PF_BYTE_RGB, 4, 4), "bmp");
    Encode(folder, "rgba-3x5.tga", Gradient(Ogre::PF_BYTE_RGBA, 3, 5), "tga");
    Encode(folder, "rgb-2x2.psd", Gradient(Ogre::PF_BYTE_RGB, 2, 2), "psd");
    Encode(folder, "float-3x2.hdr", Gradient(Ogre::PF_FLOAT32_RGB, 3, 2), "hdr");
    Encode(folder, "grey-4x4.gif", Gradient(Ogre::PF_L8, 4, 4), "gif");

    // Text headers the stb codec reads directly.
    WriteBytes(folder + "/rgb-2x2.ppm", std::string("P6\n2 2\n255\n") + std::string("\xff\0\0\0\xff\0\0\0\xff\xff\xff\xff", 12));
    WriteBytes(folder + "/grey-3x1.pgm", std::string("P5 3 1 255\n") + std::string("\x10\x80\xf0", 3));
    delete root;
    delete logs;
    return 0;
}
