// A check of an encoded JPEG's frame and Huffman tables before it reaches a
// decoder.
//
// The engine's stb-based codec (and the stb_image releases after it) decode
// a scan with whatever memory its Huffman table slots hold when no DHT
// segment defined the table the scan names: depending on those leftovers
// the codec stops the process on an assertion or reads far outside its
// buffers. Defined tables that no conforming decoder accepts do the same: a
// DHT table with more symbols than a table holds overruns the codec's value
// array, and a DC symbol above 15 makes it read more bits at once than it
// can (an assertion again). And the codec allocates the declared frame
// before it reads a scan, then decodes zero bits past the end of the data:
// a few hundred bytes declaring a huge frame cost gigabytes and seconds.
#pragma once

#include <cstddef>

// Null when the decoder may see the data, else why it is refused:
// - a scan uses a Huffman table that no earlier DHT segment defined;
// - a DHT table cannot be a Huffman table (more than 256 symbols, symbols
//   missing from the segment, more codes of a length than fit, a class or
//   slot out of range), or a scan's DC table holds a symbol above 15 (16 in
//   lossless frames);
// - the first frame declares no pixels or a size beyond the library's
//   limits (textures/ImageLimits.h), or its scans hold less coded data than
//   that many blocks need.
// Data that is not a JPEG and arithmetic-coded JPEGs are the decoder's to
// judge.
const char* JpegRefusal(const unsigned char* data, std::size_t size);
