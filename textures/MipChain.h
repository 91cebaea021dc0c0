// The library's own mipmap chain: up to five levels below the full-size one,
// each scaled bilinearly from the level before.
#pragma once

#include <OgrePrerequisites.h>

// How many levels the chain has below the full-size level (1 to 5): the
// halvings of the sizes' nearest powers of two until either reaches 1, at
// least one (a 1 x 1 image gets a further 1 x 1 level), at most five.
// The same number counts the levels of ImageToMipmap's level buffer.
int LibraryMipCount(Ogre::uint32 width, Ogre::uint32 height);

// Fills chain with the decoded image's full-size level (face 0) and the
// levels below it, in one buffer from the engine's allocator that the chain
// owns. Engine exceptions (a format that cannot be scaled) pass.
void BuildMipChain(const Ogre::Image& decoded, Ogre::Image& chain);

// Decodes the host's encoded bytes with the codec their leading bytes choose
// and builds the chain from the decoded image; false, with nothing decoded,
// when no codec reads them. The encoded copy is gone on return. Engine
// exceptions (corrupt data, a format that cannot be scaled) pass.
bool DecodeToMipChain(const void* data, unsigned int size, Ogre::Image& chain);
