/*
 * Picks the check for an encoded image by its signature and hands back that check's reason for
 * refusal, or null where nothing objects.
 */
#include "textures/ImageScreening.h"

#include "textures/HdrData.h"
#include "textures/ImageSignature.h"
#include "textures/JpegTables.h"
#include "textures/PicData.h"
#include "textures/PngData.h"
#include "textures/RasterHeaders.h"
#include "textures/TextureContainers.h"

#include <cstring>

namespace {

using Check = const char* (*)(const unsigned char*, std::size_t);

struct FormatCheck {
    const char* type; // as the signature table names it
    Check check;
};

// Each name must equal the signature table's exactly: "jpg" for "jpeg" would match nothing, and
// such data would pass unchecked.
const FormatCheck kChecks[] = {
    {"png", PngRefusal}, {"jpeg", JpegRefusal}, {"gif", GifRefusal},
    {"psd", PsdRefusal}, {"hdr", HdrRefusal},   {"pic", PicRefusal},
    {"bmp", BmpRefusal}, {"ppm", PortableAnyMapRefusal}, {"pgm", PortableAnyMapRefusal},
    {"tga", TgaRefusal},
    {"dds", DdsRefusal}, {"ktx", KtxRefusal}, {"pkm", PkmRefusal}, {"astc", AstcRefusal},
};

} // namespace

const char* ImageRefusal(const unsigned char* data, std::size_t size)
{
    return ImageRefusal(data, size, nullptr);
}

const char* ImageRefusal(const unsigned char* data, std::size_t size, PngRows* keep)
{
    if (!data)
        return nullptr;
    const Ogre::String type = ImageTypeFromSignature(data, size);
    // Handled ahead of the table because Check has no parameter for the rows that PngRefusal keeps
    // for the decoder.
    if (type == "png")
        return PngRefusal(data, size, keep);
    for (const FormatCheck& format : kChecks)
        if (type == format.type)
            return format.check(data, size);
    // An unrecognised signature ends here too, so null does not prove that a check ran.
    return nullptr;
}
