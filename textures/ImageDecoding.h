// Decoding encoded images held in memory with the engine's codecs. The codec
// is chosen by the data's leading bytes, never by a file name.
#pragma once

#include <OgreCommon.h>
#include <OgrePrerequisites.h>

// An owning, writable memory stream holding a copy of the host's bytes.
Ogre::DataStreamPtr CopyIntoStream(const void* data, unsigned int size);

// The registered codec that reads the stream's leading bytes, or null. The
// engine's own detection is asked first; where it finds nothing (the stb
// codec detects nothing), the signature table names the format and the codec
// registered under that name is taken. The stream is left at its start.
Ogre::Codec* FindImageCodec(const Ogre::DataStreamPtr& stream);

// Decodes the stream into the image with the codec its leading bytes choose.
// Unrecognised or corrupt data raises the engine's exception, and so do an
// image without pixels (RequirePixels) and, before any codec sees them,
// bytes the library's own check refuses (textures/ImageScreening.h).
void DecodeImage(const Ogre::DataStreamPtr& stream, Ogre::Image& image);

// Decodes the stream with the given codec, as DecodeImage does.
void DecodeWith(Ogre::Codec& codec, const Ogre::DataStreamPtr& stream, Ogre::Image& image);

// Raises the engine's exception for a decoded image of zero width, height or
// depth: the stb codec hands out such images for some corrupt headers, and
// the engine's scaling reads and writes outside the pixels of one. So it does
// for block-compressed pixels, which the engine's DDS, KTX and ASTC codecs
// hand out as they are stored (DXT only where the render system cannot draw
// it): the engine's scaling and conversion stop the process on them.
void RequirePixels(const Ogre::Image& image);
