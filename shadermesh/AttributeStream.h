// Attribute streams: one vertex buffer per extra attribute, one record per
// vertex (or per instance), read by the technique programs as a further
// texture-coordinate set.
#pragma once

#include "VexaOgreAppGLTF/Records.h"

#include <OgreHardwareVertexBuffer.h>

#include <cstddef>

// How an attribute array is declared and how many bytes each of its records
// takes in its stream. The element type of an array is that of its first
// record.
struct AttributeLayout {
    Ogre::VertexElementType declared;
    std::size_t bytesPerRecord;
};

AttributeLayout AttributeLayoutOf(const VertexElementArray& records);

// A new buffer holding the first `count` records of the array, packed
// without gaps. Per-instance streams step once per instance.
Ogre::HardwareVertexBufferSharedPtr WriteAttributeStream(const VertexElementArray& records, std::size_t count,
                                                         bool perInstance);
