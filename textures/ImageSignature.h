// The image format named by an encoded image's leading bytes.
//
// The engine's stb-based codec recognises nothing by its leading bytes, so a
// host with only that codec loaded could decode no image handed over in
// memory. This table names the format so that the codec registered for it
// can be asked by name.
#pragma once

#include <OgrePrerequisites.h>

#include <cstddef>

// The codec type name ("png", "jpeg", "bmp", ...) for the leading bytes, or an
// empty string when they match no known signature.
Ogre::String ImageTypeFromSignature(const unsigned char* bytes, std::size_t count);
