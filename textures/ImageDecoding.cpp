#include "textures/ImageDecoding.h"

#include "textures/ImageSignature.h"
#include "textures/JpegTables.h"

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

// Raises the engine's exception for a JPEG whose Huffman tables would send
// the stb codec outside its buffers (textures/JpegTables.h). The check does
// not depend on the codec: Debian's engine decodes JPEG with the stb codec
// even where FreeImage's is loaded as well. Every stream here is a memory
// stream made by CopyIntoStream.
void RequireJpegTables(const Ogre::DataStreamPtr& stream)
{
    auto* memory = dynamic_cast<Ogre::MemoryDataStream*>(stream.get());
    if (memory && !JpegScansHaveTables(memory->getPtr(), memory->size()))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "a JPEG scan uses a Huffman table that was never defined",
                    "DecodeImage");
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
    RequireJpegTables(stream);
    const Ogre::Codec* codec = FindImageCodec(stream);
    image.load(stream, codec ? codec->getType() : Ogre::BLANKSTRING);
    RequirePixels(image);
}

void DecodeWith(Ogre::Codec& codec, const Ogre::DataStreamPtr& stream, Ogre::Image& image)
{
    RequireJpegTables(stream);
    codec.decode(stream, Ogre::Any(&image));
    RequirePixels(image);
}

void RequirePixels(const Ogre::Image& image)
{
    if (image.getWidth() == 0 || image.getHeight() == 0 || image.getDepth() == 0)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "the decoded image has no pixels", "DecodeImage");
}
