#include "textures/ImageDecoding.h"

#include "textures/ImageLimits.h"
#include "textures/ImageScreening.h"
#include "textures/ImageSignature.h"
#include "textures/PngData.h"
#include "textures/PngPixels.h"

#include <OgreCodec.h>
#include <OgreDataStream.h>
#include <OgreException.h>
#include <OgreImage.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// As many leading bytes as the engine's codecs look at.
constexpr std::size_t kMagicLength = 32;

// Raises the engine's exception for bytes the library does not let a codec
// decode (textures/ImageScreening.h); `rows` receives what the check
// inflated of a PNG the library can decode itself. Every stream here is a
// memory stream made by CopyIntoStream.
void RequireScreenedImage(const Ogre::DataStreamPtr& stream, PngRows& rows)
{
    auto* memory = dynamic_cast<Ogre::MemoryDataStream*>(stream.get());
    if (!memory)
        return;
    if (const char* refusal = ImageRefusal(memory->getPtr(), memory->size(), &rows))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, refusal, "DecodeImage");
}

// Where the codec is the engine's stb codec, the rows the check inflated
// become the image at once (textures/PngPixels.h).
bool DecodedFromKeptRows(const Ogre::Codec* codec, PngRows& rows, Ogre::Image& image)
{
    return IsStbCodec(codec) && DecodeKeptPngRows(rows, image);
}

} // namespace

Ogre::DataStreamPtr CopyIntoStream(const void* data, unsigned int size)
{
    auto stream = std::make_shared<Ogre::MemoryDataStream>(size, true, false);
    if (size > 0)
        std::memcpy(stream->getPtr(), data, size);
    return stream;
}

Ogre::Codec* FindImageCodec(const Ogre::DataStreamPtr& stream)
{
    char magic[kMagicLength] = {};
    const std::size_t length = std::min(stream->size(), kMagicLength);
    const std::size_t read = stream->read(magic, length);
    stream->seek(0);

    if (Ogre::Codec* codec = Ogre::Codec::getCodec(magic, read))
        return codec;
    const Ogre::String type = ImageTypeFromSignature(reinterpret_cast<const unsigned char*>(magic), read);
    if (type.empty() || !Ogre::Codec::isCodecRegistered(type))
        return nullptr;
    return Ogre::Codec::getCodec(type);
}

void DecodeImage(const Ogre::DataStreamPtr& stream, Ogre::Image& image)
{
    // Without a codec the engine is asked to detect the format itself, so
    // that its own exception reports the unknown data.
    PngRows rows;
    RequireScreenedImage(stream, rows);
    const Ogre::Codec* codec = FindImageCodec(stream);
    if (!DecodedFromKeptRows(codec, rows, image))
        image.load(stream, codec ? codec->getType() : Ogre::BLANKSTRING);
    RequirePixels(image);
}

void DecodeWith(Ogre::Codec& codec, const Ogre::DataStreamPtr& stream, Ogre::Image& image)
{
    PngRows rows;
    RequireScreenedImage(stream, rows);
    if (!DecodedFromKeptRows(&codec, rows, image))
        codec.decode(stream, Ogre::Any(&image));
    RequirePixels(image);
}

void RequirePixels(const Ogre::Image& image)
{
    if (image.getWidth() == 0 || image.getHeight() == 0 || image.getDepth() == 0)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "the decoded image has no pixels", "DecodeImage");
    if (Ogre::PixelUtil::isCompressed(image.getFormat()))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, kImageBlockCompressed, "DecodeImage");
}
